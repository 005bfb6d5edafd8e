// A fatal error ends the program once: its cleanup runs once, and a fault
// inside the cleanup ends the program at once with the first error.
#include "common/program_exit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace {

int cleanups = 0;
int hookCalls = 0;
int hookError = 0;

struct Ended {
  int errorNumber;
};

[[noreturn]] void throwEnded(int errorNumber) {
  ++hookCalls;
  hookError = errorNumber;
  throw Ended{errorNumber};
}

// A cleanup that fails itself, as an erase or rename on the way out can.
void failingCleanup() {
  ++cleanups;
  fatalIoError(EIO);
}

void countingCleanup() { ++cleanups; }

}  // namespace

TEST(FatalIoError, AFaultInsideTheCleanupEndsTheProgramOnceWithTheFirstError) {
  EXPECT_EXIT(
      {
        setFatalCleanup(failingCleanup);
        fatalIoError(ENOSPC);
      },
      testing::ExitedWithCode(ENOSPC), "");
}

TEST(FatalIoError, TheHookSeesTheFirstErrorOnceAndTheCleanupRunsOnce) {
  FatalHook previous = setFatalHook(throwEnded);
  for (FatalCleanup cleanup : {failingCleanup, countingCleanup}) {
    cleanups = hookCalls = hookError = 0;
    setFatalCleanup(cleanup);
    try {
      fatalIoError(ENOSPC);
    } catch (const Ended& ended) {
      EXPECT_EQ(ended.errorNumber, ENOSPC);
    }
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(hookError, ENOSPC);
    // The cleanup was used up: the next fatal error runs none.
    try {
      fatalIoError(EIO);
    } catch (const Ended& ended) {
      EXPECT_EQ(ended.errorNumber, EIO);
    }
    EXPECT_EQ(cleanups, 1);
  }
  setFatalHook(previous);
}
