// zelvcomp: compiles the station list and the link list into Zelvanor.FST.
#include <string>
#include <string_view>

#include "common/program_exit.h"
#include "common/standard_output.h"
#include "tools/zelvcomp/compile_database.h"
#include "tools/zelvcomp/diagnostics.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: zelvcomp [DIR]\n"
    "       zelvcomp STNFILE LNKFILE FSTFILE\n"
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
    "\n"
    "The formats are described in docs/zelvcomp-formats.md.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    writeStandardOutput(kHelp);
    exitProgram(0);
  }
  if (argc == 3 || argc > 4 || (!first.empty() && first.front() == '-')) {
    writeStandardError("zelvcomp: wrong arguments; see zelvcomp --help\n");
    exitProgram(2);
  }
  CompilePaths paths = argc == 4 ? pathsOfFiles(argv[1], argv[2], argv[3])
                                 : pathsInDirectory(argc == 2 ? argv[1] : "");
  exitProgram(compileDatabase(paths));
}
