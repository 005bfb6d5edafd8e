/*
 * Turns the option recognised by programInfoOption into one text on standard output and tells the
 * caller whether the command line is thereby answered.
 */
#include "tallymox/program_info_answer.h"

#include <string_view>

#include "common/program_info.h"
#include "common/standard_output.h"

namespace {

// The adjacent literals join into one string, so each line carries its own line end.
constexpr std::string_view kHelp =
    "Usage: tallymox CALL [-f]\n"
    "       tallymox b BOX [-pfs]\n"
    "       tallymox c\n"
    "       tallymox --help | --version\n"
    "\n"
    "User statistics of the mailbox for the sysop, run in the mailbox's working\n"
    "directory, where it reads tallymox.cfg and users.zub.\n"
    "\n"
    "  CALL    the stored data of that user (a call of 4 to 6 characters)\n"
    "  b BOX   the number of users whose home mailbox is BOX\n"
    "  c       the number of users\n"
    "\n"
    "Switches: p shows the calls of b on the console, f also writes the answer as\n"
    "an import script into the directory savepfad, s sorts the calls of that\n"
    "script. Any other command line shows the syntax help.\n"
    "See tallymox(1) and tallymox.cfg(5).\n";

}  // namespace

bool answerProgramInfo(int argc, const char* const* argv) {
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help: writeStandardOutput(kHelp); return true;
    case ProgramInfoOption::version: writeStandardOutput(versionText("tallymox")); return true;
    // Nothing has been written in this case, and the caller goes on with the same arguments.
    case ProgramInfoOption::none: return false;
  }
  // Reached only by a value outside the three cases, which counts as no option.
  return false;
}
