// The signals zelvhost acts on, as flags its loops look at: SIGTERM and
// SIGINT ask it to stop (users are told goodbye), SIGHUP to reopen the log.
// The handlers only set the flags and do not restart an interrupted wait,
// so a loop sees a flag at once. SIGPIPE is ignored.
#pragma once

#include <csignal>

struct HostSignals {
  volatile std::sig_atomic_t stop = 0;
  volatile std::sig_atomic_t reopenLog = 0;
};

HostSignals& hostSignals();
void installHostSignals();
// After fork in a process that is to run a program: the default handlers.
void resetHostSignals();
