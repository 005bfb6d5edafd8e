// zelvcomp: compiles the station list and the link list into Zelvanor.FST.
#include <cstring>
#include <string>
#include <string_view>

#include "common/program_exit.h"
#include "common/program_info.h"
#include "common/standard_output.h"
#include "tools/zelvcomp/compile_database.h"
#include "tools/zelvcomp/diagnostics.h"

namespace {

// The exit codes and the argument forms listed here are carried out by main and endWith below, so
// a change there needs the same change in this text.
constexpr std::string_view kHelp =
    "Usage: zelvcomp [DIR]\n"
    "       zelvcomp STNFILE LNKFILE FSTFILE\n"
    "       zelvcomp --help | --version\n"
    "\n"
    "Compiles the station list Zelvanor.STN and the link list Zelvanor.LNK into\n"
    "the station database Zelvanor.FST that zelvanor reads. With DIR (default:\n"
    "the current directory) the three files are DIR/Zelvanor.STN, DIR/Zelvanor.LNK\n"
    "and DIR/Zelvanor.FST, their names matched without regard to case.\n"
    "\n"
    "Every bad line is reported as FILE:LINE: reason on standard error; then\n"
    "nothing is written and the exit code is 1. Otherwise the database is\n"
    "written to Zelvanor.$$$ beside it and renamed over it in one step. zelvanor\n"
    "only takes a database that is newer than both lists (in 2-second steps), so\n"
    "when the lists were saved within the last moment the database is dated 2\n"
    "seconds after the newer of them, which may lie slightly in the future.\n"
    "A list saved in UTF-8 is saved again in code page 437, as zelvanor reads it.\n"
    "\n"
    "Exit codes: 0 written, 1 a list is bad or a file cannot be read or written,\n"
    "2 wrong arguments. See zelvcomp(1) and, for the formats, zelvcomp(5).\n";

// The summary line and the help go to standard output; a failure there is
// reported like every other write failure.
[[noreturn]] void endWith(int code) {
  // Flushing before the exit brings out a write error that buffering had hidden. Such an error
  // replaces the code passed in, so even a successful compilation ends with 1 when its output
  // could not be delivered.
  if (int error = flushStandardOutput(); error != 0) {
    writeStandardError(std::string("zelvcomp: standard output cannot be written: ") + std::strerror(error) + "\n");
    exitProgram(1);
  }
  exitProgram(code);
}

}  // namespace

int main(int argc, char** argv) {
  // The first two cases need no break, because endWith never returns.
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help: writeStandardOutput(kHelp); endWith(0);
    case ProgramInfoOption::version: writeStandardOutput(versionText("zelvcomp")); endWith(0);
    case ProgramInfoOption::none: break;
  }
  // Without arguments this is empty, which lets the test of its first character below be skipped.
  std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "-h") {
    writeStandardOutput(kHelp);
    endWith(0);
  }
  // argc counts the program name too: 1 is no argument, 2 is DIR and 4 is the three files, while 3
  // would be two names, which has no meaning. Only the first argument is tested for a leading
  // dash, after the known options have been handled above.
  if (argc == 3 || argc > 4 || (!first.empty() && first.front() == '-')) {
    writeStandardError("zelvcomp: wrong arguments; see zelvcomp --help\n");
    exitProgram(2);
  }
  CompilePaths paths = argc == 4 ? pathsOfFiles(argv[1], argv[2], argv[3])
                                 : pathsInDirectory(argc == 2 ? argv[1] : "");
  // The result of the compilation becomes the exit code, unless the flush fails.
  endWith(compileDatabase(paths));
}
