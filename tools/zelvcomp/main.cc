// zelvcomp: compiles the station list and the link list into Zelvanor.FST.
//
// Every step gives its outcome back to here; main alone ends the program,
// by returning its exit code.
#include <cstring>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/program_info.h"
#include "tools/zelvcomp/compile_database.h"
#include "tools/zelvcomp/diagnostics.h"

namespace {

// Describes behaviour that is decided elsewhere: the file names and exit codes here must be kept
// in step with run and with compileDatabase and compileInto.
constexpr std::string_view kHelp =
    "Usage: zelvcomp [DIR]\n"
    "       zelvcomp SRCDIR --into DATADIR\n"
    "       zelvcomp STNFILE LNKFILE FSTFILE\n"
    "       zelvcomp --help | --version\n"
    "\n"
    "Compiles the station list Zelvanor.STN and the link list Zelvanor.LNK into\n"
    "the station database Zelvanor.FST that zelvanor reads. With DIR (default:\n"
    "the current directory) the three files are DIR/Zelvanor.STN, DIR/Zelvanor.LNK\n"
    "and DIR/Zelvanor.FST, their names matched without regard to case.\n"
    "\n"
    "With --into, the lists are read from SRCDIR, the sysop's own place, and\n"
    "left there as they are; Zelvanor.STN and Zelvanor.LNK in code page 437 and\n"
    "Zelvanor.FST go into zelvanor's data directory DATADIR as one set: every\n"
    "query sees the old set or the new one, and a failed compile changes\n"
    "nothing there.\n"
    "\n"
    "Every bad line is reported as FILE:LINE: reason on standard error; then\n"
    "nothing is written and the exit code is 1. Otherwise the database is\n"
    "written to Zelvanor.$$$ beside it and renamed over it in one step. zelvanor\n"
    "only takes a database that is newer than both lists (in 2-second steps), so\n"
    "when the lists were saved within the last moment the database is dated 2\n"
    "seconds after the newer of them, which may lie slightly in the future.\n"
    "Lines saved in UTF-8 are saved again in code page 437, as zelvanor reads them.\n"
    "\n"
    "Exit codes: 0 written, 1 a list is bad or a file cannot be read or written,\n"
    "2 wrong arguments. See zelvcomp(1) and, for the formats, zelvcomp(5).\n";

// The summary line and the help go to standard output; a failure there is
// reported like every other write failure. Gives the exit code.
int finish(const CompileResult& result) {
  const std::string& text = result.output;
  // A failed write gives 1 even when the compile succeeded, so the new database may already be in
  // place then.
  if (int error = writeAll(1, text); error != 0) {
    writeStandardError(std::string("zelvcomp: standard output cannot be written: ") + std::strerror(error) + "\n");
    return 1;
  }
  return result.exitCode;
}

// The output is empty because the message has already gone to standard error.
CompileResult wrongArguments() {
  writeStandardError("zelvcomp: wrong arguments; see zelvcomp --help\n");
  return {2, ""};
}

CompileResult run(int argc, char** argv) {
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help: return {0, std::string(kHelp)};
    case ProgramInfoOption::version: return {0, versionText("zelvcomp")};
    case ProgramInfoOption::none: break;
  }
  // Without arguments this is empty, which the tests below let through as the current directory.
  std::string_view first = argc > 1 ? argv[1] : "";
  // Must come before the next test, which refuses a first argument that starts with a dash.
  if (argc == 2 && first == "-h") return {0, std::string(kHelp)};
  // argc counts the program name, so none, one or three arguments are accepted. SRCDIR --into
  // without a DATADIR makes argc 3 and is refused here.
  if (argc == 3 || argc > 4 || (!first.empty() && first.front() == '-')) return wrongArguments();
  if (argc == 4 && std::string_view(argv[2]) == "--into") {
    // An empty name would otherwise stand for the current directory, so a shell variable left
    // unset could install into the wrong place.
    if (std::string_view(argv[1]).empty() || std::string_view(argv[3]).empty()) return wrongArguments();
    return compileInto(argv[1], argv[3]);
  }
  // argc is 4 for three explicit files, 2 for a directory, and 1 when the current directory is
  // meant.
  CompilePaths paths = argc == 4 ? pathsOfFiles(argv[1], argv[2], argv[3])
                                 : pathsInDirectory(argc == 2 ? argv[1] : "");
  return compileDatabase(paths);
}

}  // namespace

// Every outcome of run passes through finish, wrong arguments included, so the exit code is
// settled in one place.
int main(int argc, char** argv) { return finish(run(argc, argv)); }
