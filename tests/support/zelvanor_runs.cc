/*
 * Starts the built zelvanor for end-to-end tests, in place or as a copy inside a test's temporary
 * directory. Both ways fill a ProgramRun and hand it to runProgram, whose result goes back
 * unchanged.
 */
#include "tests/support/zelvanor_runs.h"

#include <sys/stat.h>

#include "zelvanor/core/output_channel.h"

ProgramResult runZelvanor(const std::string& dataDirectory, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const std::string& workDirectory) {
  ProgramRun run;
  run.program = "zelvanor";
  run.arguments = arguments;
  run.environment = {"ZELVDATA=" + dataDirectory};
  // The caller's entries follow ZELVDATA, so the data directory stays first in the list.
  run.environment.insert(run.environment.end(), environment.begin(), environment.end());
  run.directory = workDirectory.empty() ? dataDirectory : workDirectory;
  return runProgram(run);
}

ProgramResult runZelvanorCopy(const TempDir& dir, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, const std::string& cwdSub,
                              const std::string& programSub) {
  std::string copy = dir.file(programSub + "/zelvanor");
  // The copy is made once per directory; a second run reuses it and whatever the test laid beside
  // it.
  if (!dir.exists(programSub + "/zelvanor")) {
    if (!dir.exists(programSub)) dir.makeDirectory(programSub);
    writeWholeFile(copy, readWholeFile(programPath("zelvanor")));
    // A newly written file is not executable, so it could not be started without this.
    chmod(copy.c_str(), 0755);
  }
  ProgramRun run;
  run.program = copy;
  run.arguments = arguments;
  run.environment = environment;
  run.directory = cwdSub.empty() ? dir.path() : dir.file(cwdSub);
  return runProgram(run);
}

std::string bannerBlock() { return "\r\n" + bannerLine() + "\r\n\r\n"; }
