// The signals zelvhost acts on, as flags and a wake-up: SIGTERM and SIGINT
// ask it to stop (users are told goodbye), SIGHUP to reopen the log,
// SIGCHLD tells that a process of ours ended. Each handler sets its flag
// and writes a byte to a pipe (the self-pipe) that the event loop watches;
// an interrupted wait is not restarted, so a wait outside the loop sees a
// flag at once too. SIGPIPE is ignored.
#pragma once

#include <csignal>

struct HostSignals {
  volatile std::sig_atomic_t stop = 0;
  volatile std::sig_atomic_t reopenLog = 0;
  volatile std::sig_atomic_t childEnded = 0;
};

HostSignals& hostSignals();
// False when the pipe cannot be made.
bool installHostSignals();
// The read end of the self-pipe (-1 before installHostSignals), and
// emptying it.
int hostSignalPipe();
void drainHostSignalPipe();
// After fork in a process that is to run a program, or that serves a user
// with a loop of its own: the default handlers, or a fresh pipe.
void resetHostSignals();
