/*
 * Handlers store into one object shared by the whole process, and the serving loops read it
 * through the returned reference.
 */
#include "tools/zelvhost/host_signals.h"

#include <initializer_list>

namespace {

HostSignals signalsSeen;

void onStop(int) { signalsSeen.stop = 1; }
void onHangUp(int) { signalsSeen.reopenLog = 1; }

void handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting poll returns at once
  sigaction(number, &action, nullptr);
}

}  // namespace

HostSignals& hostSignals() { return signalsSeen; }

void installHostSignals() {
  handle(SIGTERM, onStop);
  handle(SIGINT, onStop);
  handle(SIGHUP, onHangUp);
  handle(SIGPIPE, SIG_IGN);
}

void resetHostSignals() {
  // Exec resets caught signals by itself but keeps ignored ones ignored, so SIGPIPE above all has
  // to be put back here.
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) handle(number, SIG_DFL);
}
