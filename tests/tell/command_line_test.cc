// The tell tools' command line, and the cause of a failure on standard
// error beside the tools' own lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "common/env.h"
#include "common/standard_output.h"
#include "tell/harkback.h"
#include "tell/tell_run.h"
#include "tests/tell/mailbox_tree.h"

namespace {

// Every file under the mailbox's working directory, with its bytes.
std::map<std::string, std::string> tree(const TempDir& dir) {
  // Keys are full paths, so two snapshots compare equal only for the same directory. A directory
  // is stored as the text "<directory>" since it has no bytes to read; an added empty directory or
  // a file turned into a directory therefore still shows as a difference.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    files[entry.path().string()] = entry.is_regular_file() ? readWholeFile(entry.path().string()) : "<directory>";
  return files;
}

// Runs each of the three programs with five argument lists. A usage error must give exit code 2
// with nothing on standard output, while the help and version texts must leave standard error
// empty.
TEST(TellCommandLine, HelpVersionAndStrayArgumentsTouchNothing) {
  const std::map<std::string, std::string> purposes = {
      {"harkback", "Takes the new tell requests of board T and writes harkback.imp for the mailbox.\n"},
      {"harkpost", "Sends the answers of the taken tell requests through harkpost.imp.\n"},
      {"harkmail", "Turns the lines of tell.dat into messages in harkmail.imp.\n"},
  };
  for (const auto& [program, purpose] : purposes) {
    const std::string usage = "Usage: " + program + " [--help | --version]\n";
    struct Case {
      std::vector<std::string> arguments;
      std::string output, errors;
      int exitCode;
    } cases[] = {
        {{"--help"},
         usage + purpose +
             "The mailbox starts it without arguments in its working directory.\n"
             "  --help     show this text\n"
             "  --version  show the version\n",
         "", 0},
        {{"--version"}, program + " (zelvanor suite) " SUITE_VERSION "\n", "", 0},
        {{"-h"}, "", program + ": takes no arguments\n" + usage, 2},
        {{"x"}, "", program + ": takes no arguments\n" + usage, 2},
        {{"--help", "--version"}, "", program + ": takes no arguments\n" + usage, 2},
    };
    for (const Case& c : cases) {
      // Reads the first argument, so a case added here needs at least one.
      SCOPED_TRACE(program + " " + c.arguments[0]);
      MailboxTree box;
      // The mailbox is filled with input for the tools: a '>' request, an 'R' request with an
      // answer file harkback.2, and a tell.dat. On an empty mailbox an unchanged tree would prove
      // little.
      box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC"), listLine("DL4EF", 'R', "", "READ 12 @ DB0ABC")});
      box.dir.write("harkback.2", "answer\r\n");
      box.dir.write("tell.dat", "ALLE @ WW hello\r\n");
      // The snapshot must come after the last write above and before the program starts, or the
      // comparison at the end would see the test's own files as changes.
      auto before = tree(box.dir);
      ProgramRun run;
      run.program = program;
      run.arguments = c.arguments;
      run.directory = box.dir.path();
      ProgramResult result = runProgram(run);
      EXPECT_EQ(result.exitCode, c.exitCode);
      EXPECT_EQ(result.output, c.output);
      EXPECT_EQ(result.errors, c.errors);
      EXPECT_EQ(tree(box.dir), before);
    }
  }
}

// harkmail's and harkback.chk's failures name their cause too.
TEST(TellCauses, HarkmailAndTheCommandRules) {
  // `line` is expected on standard output and ends in CR LF; `cause` is expected on standard
  // error, starts with the program's name and ends in a bare LF.
  struct Case {
    const char* what;
    const char* program;
    const char* directoryInPlace;  // made a directory
    std::string line, cause;
  } cases[] = {
      {"tell.dat", "harkmail", "tell.dat", "Error opening TELL.dat\r\n", "harkmail: tell.dat: Is a directory\n"},
      {"harkmail.imp", "harkmail", "harkmail.imp", "Error opening HARKMAIL.IMP\r\n",
       "harkmail: harkmail.imp: Is a directory\n"},
      {"harkback.chk", "harkback", "harkback.chk", "Error reading HARKBACK.CHK\r\n",
       "harkback: harkback.chk: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailboxTree box;
    box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")});
    // tell.dat is left out when its own name is about to become a directory; in the other cases it
    // gives harkmail a line to work on.
    if (std::string(c.directoryInPlace) != "tell.dat") box.dir.write("tell.dat", "ALLE @ WW hello\r\n");
    // The name has to be free before the directory is made. remove() just returns false when there
    // is no such file, so names that were never written pass through here too.
    std::filesystem::remove(box.dir.file(c.directoryInPlace));
    box.dir.makeDirectory(c.directoryInPlace);
    ProgramResult result = box.run(c.program);
    // A failure that the tool reports still ends with exit code 0, unlike the usage errors above
    // with their 2.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, c.line);
    EXPECT_EQ(result.errors, c.cause);
  }
}

// Opens that the system refuses (what a file without read permission
// gives a user other than root), through the fault layer.
class RefusedOpens : public Env {
 public:
  // Compared with the end of each opened path, so "list.zub" also refuses "info/info/t/list.zub".
  // While this is empty every open is refused, so set it before installing the object.
  std::string refused;
  std::string errors;
  int open(const std::string& path, OpenMode mode) override {
    // The error is handed back as a negative errno value, not as -1 with errno set.
    if (path.ends_with(refused)) return -EACCES;
    return Env::open(path, mode);
  }
  // Keeps what goes to descriptor 2 for the test to compare and reports the full count, so the
  // caller sees a complete write. Other descriptors are passed on to the real write.
  long write(int fd, const char* buffer, std::size_t count) override {
    if (fd != 2) return Env::write(fd, buffer, count);
    errors.append(buffer, count);
    return static_cast<long>(count);
  }
};

// Calls runHarkback() inside the test process, because the replaced Env would not reach a
// separately started program. That is why the test itself sets the working directory and the
// program name used in the error line.
TEST(TellCauses, AnUnreadableFileSaysPermissionDenied) {
  for (const char* name : {"init.zub", "bulletin.zub", "list.zub"}) {
    SCOPED_TRACE(name);
    MailboxTree box;
    box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")});
    std::string list = box.list();
    ASSERT_EQ(chdir(box.dir.path().c_str()), 0);
    RefusedOpens refusing;
    refusing.refused = name;
    tellRun().program = "harkback";
    setEnv(&refusing);
    EXPECT_EQ(runHarkback(), 0);
    // `refusing` lives only until the end of this loop pass, so it must be taken out before then,
    // and before the checks below use the files.
    setEnv(nullptr);
    // The cause shows the path as it was opened: for list.zub that is the board's path, for the
    // other two the bare name.
    std::string shown = std::string(name) == "list.zub" ? "info/info/t/list.zub" : name;
    EXPECT_EQ(refusing.errors, "harkback: " + shown + ": Permission denied\n");
    EXPECT_EQ(box.list(), list);
    EXPECT_FALSE(box.dir.exists("harkback.imp"));
  }
  flushStandardOutput();
}

}  // namespace
