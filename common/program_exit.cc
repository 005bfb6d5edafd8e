/*
 * Ends the process by two routes that share the buffered standard output; each offers its own
 * hook, a plain global that is null until set, the chance to leave first.
 */
#include "common/program_exit.h"

#include <cstdlib>

#include "common/standard_output.h"

namespace {

FatalHook fatalHook = nullptr;
ExitHook exitHook = nullptr;

}  // namespace

void exitProgram(int code) {
  int error = flushStandardOutput();
  if (exitHook != nullptr) exitHook(error != 0 ? error : code);
  std::exit(error != 0 ? error : code);
}

void fatalIoError(int errorNumber) {
  if (fatalHook != nullptr) fatalHook(errorNumber);
  discardStandardOutputOnError();
  int error = flushStandardOutput();
  // The caller's number wins over the flush's, and 1 replaces two zeros: 0 with a flush error of
  // 28 exits with 28.
  std::exit(errorNumber != 0 ? errorNumber : (error != 0 ? error : 1));
}

FatalHook setFatalHook(FatalHook hook) {
  FatalHook previous = fatalHook;
  fatalHook = hook;
  return previous;
}

ExitHook setExitHook(ExitHook hook) {
  ExitHook previous = exitHook;
  exitHook = hook;
  return previous;
}
