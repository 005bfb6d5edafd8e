/*
 * Starts the program: it answers the help and version options itself and hands every other call to
 * runZelvanor, whose result becomes the exit code.
 */
#include "common/program_info.h"
#include "common/standard_output.h"
#include "zelvanor/service/startup.h"

namespace {

// The order of the data directories given here repeats the search in findDataDirectory; a change
// there has to be made here too.
constexpr const char* kHelp =
    "Usage: zelvanor QUERY [ARGUMENTS...]\n"
    "       zelvanor            (resident: attach to the host on ZELVHOST)\n"
    "\n"
    "The digipeater information service. QUERY is a callsign, a locator (JN48AB),\n"
    "a locator field (JN48), a frequency (438.2), a prefix (DB0), two callsigns\n"
    "for a route (CALL1 CALL2 [EXCLUSIONS...] [C]), or one of the options\n"
    "/STAT, /?, /L and /L:CODE.\n"
    "\n"
    "The data directory is ZELVDATA, else SPDIR, else the program's directory,\n"
    "else the current directory, else the installed data directory. OWNQTH is\n"
    "the own locator.\n"
    "\n"
    "  --json QUERY...  the answer as one JSON document (see docs/json.md)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See zelvanor(1) and zelvanor(5).\n";

}  // namespace

int main(int argc, char** argv) {
  showCodePage437OnTerminal();
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help:
      writeStandardOutput(kHelp);
      // There is no break after this call, so the case relies on exitProgram not returning;
      // otherwise the version would follow the help text.
      exitProgram(0);
    case ProgramInfoOption::version:
      writeStandardOutput(versionText("zelvanor"));
      exitProgram(0);
    case ProgramInfoOption::none:
      break;
  }
  exitProgram(runZelvanor(argc, argv));
}
