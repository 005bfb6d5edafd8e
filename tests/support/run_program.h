// Runs a built program of the suite end to end and captures what it leaves.
//
// `program` is a name in build/bin (found through SUITE_BIN, which CTest
// sets) or a path. The child gets exactly `environment` (plus nothing else),
// `input` on standard input, and runs in `directory`. Standard output is
// captured as bytes; `stdoutPath`, when set, sends it to that file instead
// (for /dev/full); `userId` runs it as another user. A run longer than 20 seconds is killed and fails.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // "NAME=value"
  std::string directory;
  std::string input;
  std::string stdoutPath;
  // >= 0: the child drops to this user and group id before it starts the
  // program, so a root test run still meets file permissions.
  int userId = -1;
};

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string output;
  std::string errors;
};

ProgramResult runProgram(const ProgramRun& run);
// Path of a program in build/bin.
std::string programPath(const std::string& name);
// Path of a file in the source tree.
std::string sourcePath(const std::string& relative);
