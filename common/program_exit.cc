#include "common/program_exit.h"

#include <cstdlib>

#include "common/standard_output.h"

namespace {

FatalHook fatalHook = nullptr;
FatalCleanup fatalCleanup = nullptr;
ExitHook exitHook = nullptr;
int errorInCleanup = 0;  // the error whose cleanup is running

// Marks the cleanup of `errorNumber` as running for as long as it lives
// (a hook that unwinds through the cleanup ends it too).
struct CleanupRunning {
  explicit CleanupRunning(int errorNumber) { errorInCleanup = errorNumber != 0 ? errorNumber : 1; }
  ~CleanupRunning() { errorInCleanup = 0; }
};

}  // namespace

void exitProgram(int code) {
  int error = flushStandardOutput();
  if (exitHook != nullptr) exitHook(error != 0 ? error : code);
  std::exit(error != 0 ? error : code);
}

void fatalIoError(int errorNumber) {
  if (errorInCleanup != 0) {
    errorNumber = errorInCleanup;  // a fault on the way out: the first error ends the program
  } else if (FatalCleanup cleanup = fatalCleanup) {
    fatalCleanup = nullptr;
    CleanupRunning running(errorNumber);
    cleanup();
  }
  if (fatalHook != nullptr) fatalHook(errorNumber);
  discardStandardOutputOnError();
  int error = flushStandardOutput();
  std::exit(errorNumber != 0 ? errorNumber : (error != 0 ? error : 1));
}

FatalHook setFatalHook(FatalHook hook) {
  FatalHook previous = fatalHook;
  fatalHook = hook;
  return previous;
}

FatalCleanup setFatalCleanup(FatalCleanup cleanup) {
  FatalCleanup previous = fatalCleanup;
  fatalCleanup = cleanup;
  return previous;
}

ExitHook setExitHook(ExitHook hook) {
  ExitHook previous = exitHook;
  exitHook = hook;
  return previous;
}
