/*
 * Holds the one TellRun of the process: reportCause takes the program name from it, and
 * stepReached keeps its look-up of the variable there.
 */
#include "tell/tell_run.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/standard_output.h"
#include "common/text.h"

TellRun& tellRun() {
  static TellRun run;
  return run;
}

void reportCause(std::string_view dosName, int errorNumber) {
  std::string path = hostPath(dosName);
  FileStatus st;
  if (errorNumber == EACCES && env().status(path, st) && st.directory) errorNumber = EISDIR;
  std::string line = tellRun().program + ": " + path + ": " + errorText(errorNumber) + "\n";
  env().write(2, line.data(), line.size());  // nothing more to say when standard error fails
}

void refuseFile(std::string_view dosName, int reason) {
  reportCause(dosName, reason);
  writeStandardOutputLine("Cannot use " + upcased(dosName) + ": " + errorText(reason));
}

void stepReached(std::string_view step) {
  TellRun& run = tellRun();
  if (!run.stopLookedUp) {
    run.stopLookedUp = true;
    run.stopAt = env().variable("HARK_STOP_AT").value_or("");
  }
  // An unset variable leaves stopAt empty and never stops a run. SIGKILL cannot be caught, so no
  // exit handler or destructor tidies up first.
  if (!run.stopAt.empty() && run.stopAt == step) kill(getpid(), SIGKILL);
}
