// One run of the tell tools at a time in a mailbox's working directory.
//
// takeRunLock locks the file tell.lck there (flock). Another tell tool that
// holds it makes the answer `busy`: the caller says so on standard output
// and ends without touching a file. The lock is released, and tell.lck
// erased, by releaseRunLock, which also runs when the program exits; a
// killed run leaves tell.lck behind, unlocked, and the next run takes it.
// Only when there is no tell.lck and none can be created (a working
// directory the program cannot write in) does the run go on unlocked: it
// can change nothing there. A tell.lck that cannot be opened or locked
// otherwise (a link, dangling or not, a directory, a device, another
// account's file, no access) is `refused`: "Cannot lock TELL.LCK: REASON"
// has gone to standard output, the cause to standard error, and the run
// ends without touching a file.
#pragma once

#include <string_view>

inline constexpr std::string_view kRunLockName = "tell.lck";
inline constexpr std::string_view kRunLockBusy = "Another tell tool is running.";

enum class RunLock { held, unlocked, busy, refused };

RunLock takeRunLock();
void releaseRunLock();
