/*
 * Settles the command line first, then runs the program between taking and releasing the run lock.
 * A busy or refused lock gives code 0 without calling run, and only the busy case writes its line
 * here.
 */
#include "tell/command_line.h"

#include <string>

#include "common/env.h"
#include "common/program_info.h"
#include "common/standard_output.h"
#include "tell/run_lock.h"
#include "tell/tell_run.h"

namespace {

std::string usage(std::string_view name) { return "Usage: " + std::string(name) + " [--help | --version]\n"; }

}  // namespace

int runTellProgram(const TellProgram& program, int argc, const char* const* argv) {
  tellRun().program = program.name;
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help:
      writeStandardOutput(usage(program.name) + std::string(program.purpose) +
                          "\nThe mailbox starts it without arguments in its working directory.\n"
                          "  --help     show this text\n"
                          "  --version  show the version\n");
      return 0;
    case ProgramInfoOption::version:
      writeStandardOutput(versionText(program.name));
      return 0;
    case ProgramInfoOption::none: break;
  }
  if (argc > 1) {
    std::string text = std::string(program.name) + ": takes no arguments\n" + usage(program.name);
    env().write(2, text.data(), text.size());
    return 2;
  }
  switch (takeRunLock()) {
    case RunLock::busy: writeStandardOutputLine(kRunLockBusy); return 0;
    case RunLock::refused: return 0;
    case RunLock::held:
    // Unlocked goes ahead just as held does.
    case RunLock::unlocked: break;
  }
  // run has to return its code rather than end the process, or the release below is not reached.
  int code = program.run();
  releaseRunLock();
  return code;
}
