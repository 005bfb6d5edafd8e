// Shared by the zelvcomp tests: running the compiler in a directory.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

inline ProgramResult runZelvcomp(const TempDir& dir, std::vector<std::string> arguments = {}) {
  ProgramRun run;
  run.program = "zelvcomp";
  run.arguments = std::move(arguments);
  run.directory = dir.path();
  return runProgram(run);
}

// Lines joined with CR LF, as a DOS editor saves them.
inline std::string dosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
