// One run of the tell tools at a time in a mailbox's working directory.
//
// takeRunLock locks the file tell.lck there (flock). Another tell tool that
// holds it makes the answer false: the caller says so on standard output
// and ends without touching a file. The lock is released, and tell.lck
// erased, by releaseRunLock, which also runs when the program exits; a
// killed run leaves tell.lck behind, unlocked, and the next run takes it.
// When tell.lck cannot be created at all (a working directory the program
// cannot write in), the run goes on unlocked: it can change nothing there.
#pragma once

#include <string_view>

inline constexpr std::string_view kRunLockName = "tell.lck";
inline constexpr std::string_view kRunLockBusy = "Another tell tool is running.";

bool takeRunLock();
void releaseRunLock();
