/*
 * Turns signals into flags and bytes in a pipe, so that the work they ask for happens outside the
 * handlers. The handlers share the flags and the write end with the rest of the process;
 * resetHostSignals undoes the whole set-up.
 */
#include "tools/zelvhost/host_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

HostSignals signalsSeen;
int wakeRead = -1, wakeWrite = -1;

void wake() {
  // A handler can run between a failed call and the caller's look at errno, so the value is put
  // back.
  int saved = errno;
  if (wakeWrite >= 0) {
    char byte = 1;
    if (write(wakeWrite, &byte, 1) < 0) {
    }  // a full pipe wakes the loop all the same
  }
  errno = saved;
}

void onStop(int) {
  signalsSeen.stop = 1;
  wake();
}
void onHangUp(int) {
  signalsSeen.reopenLog = 1;
  wake();
}
void onChild(int) {
  signalsSeen.childEnded = 1;
  wake();
}

void handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting poll returns at once
  sigaction(number, &action, nullptr);
}

void closePipe() {
  for (int* fd : {&wakeRead, &wakeWrite}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

}  // namespace

HostSignals& hostSignals() { return signalsSeen; }

bool installHostSignals() {
  closePipe();
  int ends[2];
  // Non-blocking, so a handler never hangs on a full pipe and draining ends once the pipe is
  // empty.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakeRead = ends[0];
  wakeWrite = ends[1];
  handle(SIGTERM, onStop);
  handle(SIGINT, onStop);
  handle(SIGHUP, onHangUp);
  handle(SIGCHLD, onChild);
  handle(SIGPIPE, SIG_IGN);
  return true;
}

int hostSignalPipe() { return wakeRead; }

void drainHostSignalPipe() {
  char buffer[64];
  while (wakeRead >= 0 && read(wakeRead, buffer, sizeof buffer) > 0) {
  }
}

void resetHostSignals() {
  // Exec keeps ignored signals ignored, so SIGPIPE must be reset too.
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) handle(number, SIG_DFL);
  closePipe();
  signalsSeen.stop = 0;
  signalsSeen.reopenLog = 0;
  signalsSeen.childEnded = 0;
}
