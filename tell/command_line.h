// The command line of the tell tools, which the mailbox starts without
// arguments.
//
// runTellProgram answers --help and --version on standard output (exit 0),
// and any other argument with the usage on standard error (exit 2); none
// of these touches a file. Without arguments it runs the program under the
// run lock (see tell/run_lock.h) and gives its exit code.
#pragma once

#include <string_view>

struct TellProgram {
  std::string_view name;     // "harkback"
  std::string_view purpose;  // one line for --help
  int (*run)();
};

int runTellProgram(const TellProgram& program, int argc, const char* const* argv);
