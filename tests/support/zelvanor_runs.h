// End-to-end runs of the built zelvanor, and the start every command-line
// answer has.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// build/bin/zelvanor with ZELVDATA naming `dataDirectory`, then
// `environment`, run in `workDirectory` (the data directory when empty).
ProgramResult runZelvanor(const std::string& dataDirectory, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {}, const std::string& workDirectory = "");

// Runs a copy of build/bin/zelvanor placed in <dir>/<programSub> (so that
// its own directory is under the test's control) in <dir>/<cwdSub>, with
// exactly `environment`.
ProgramResult runZelvanorCopy(const TempDir& dir, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, const std::string& cwdSub = "",
                              const std::string& programSub = "prog");

// "\r\n" banner "\r\n\r\n": what command-line mode writes first.
std::string bannerBlock();
