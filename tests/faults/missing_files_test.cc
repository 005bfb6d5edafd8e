// Data files missing, unreadable or gone with their directory, end to end:
// each program ends with the exit code it gives for that file and a clear line, and the
// mailbox's files stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "tests/faults/fault_fixture.h"

namespace {

// One row: the program is run with this file removed or made unreadable, and must end with
// exitCode and print output somewhere in its text. An empty output matches any text, since
// find("") gives 0, so such a row checks the exit code and the list only.
struct FileFault {
  const char* program;
  std::vector<std::string> arguments;
  const char* file;  // relative to the run's directory
  int exitCode;
  const char* output;  // a piece of standard output
};

// Any name other than zelvanor and tallymox gets the mailbox tree, with tell.dat added so that
// harkmail has work to do.
void setUpFor(const TempDir& dir, const std::string& program) {
  if (program == "zelvanor") writeZelvanorData(dir);
  else if (program == "tallymox") writeTallymoxFiles(dir);
  else {
    writeMailbox(dir);
    dir.write("tell.dat", "ALLE @ WW Test\r\n");
  }
}

// Reads only the program and arguments of the row. The caller applies the fault beforehand and
// compares the result afterwards, which is why rows built in place can leave file and output
// empty.
ProgramResult runIn(const TempDir& dir, const FileFault& c) {
  ProgramRun run;
  run.program = c.program;
  run.arguments = c.arguments;
  run.directory = dir.path();
  if (std::string(c.program) == "zelvanor") run.environment = zelvanorEnvironment(dir);
  return runProgram(run);
}

TEST(MissingFiles, EachProgramSaysWhatIsMissing) {
  const FileFault cases[] = {
      {"zelvanor", {"DB0QAM"}, "data/Zelvanor.STN", 1, "Zelvanor.STN nicht gefunden!"},
      {"zelvanor", {"DB0QAM"}, "data/Zelvanor.FST", 0, "Zelvanor.FST was not found"},
      {"zelvanor", {"DB0QAM"}, "data/Zelvanor.LNK", 0, "out of date"},
      {"tallymox", {"c"}, "tallymox.cfg", 2, "tallymox.cfg not found"},
      {"tallymox", {"c"}, "users.zub", 2, "error opening users.zub"},
      {"harkback", {}, "init.zub", 0, "Error reading INIT.ZUB"},
      {"harkback", {}, "bulletin.zub", 0, "Error reading BULLETIN.ZUB"},
      {"harkback", {}, kFaultListPath, 0, ""},
      {"harkpost", {}, kFaultListPath, 0, ""},
      {"harkmail", {}, "tell.dat", 0, "Error opening TELL.dat"},
  };
  for (const FileFault& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " without " + c.file);
    TempDir dir;
    setUpFor(dir, c.program);
    // Taken before the file is removed. zelvanor and tallymox have no list, so it stays empty for
    // them.
    std::string before = dir.exists(kFaultListPath) ? dir.read(kFaultListPath) : "";
    std::remove(dir.file(c.file).c_str());
    ProgramResult r = runIn(dir, c);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    // Skipped where there is no list, which includes the two rows that remove the list itself.
    if (dir.exists(kFaultListPath)) {
      EXPECT_EQ(dir.read(kFaultListPath), before);
    }
  }
}

// Both language files have to go: the case is about having no texts at all, not about one language
// missing.
TEST(MissingFiles, NoLanguageFileEndsWithCodeThree) {
  TempDir dir;
  writeZelvanorData(dir);
  std::remove(dir.file("data/Zelvanor.E").c_str());
  std::remove(dir.file("data/Zelvanor.G").c_str());
  ProgramResult r = runIn(dir, {"zelvanor", {"DB0QAM"}, "", 3, ""});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.output.find("Keine Text-Files gefunden!"), std::string::npos);
}

// Everything is missing at once here, language files included, yet the run must end with code 1
// and the Zelvanor.STN line, not with the code 3 of the test above.
TEST(MissingFiles, DataDirectoryThatIsGone) {
  TempDir dir;
  writeZelvanorData(dir);
  std::filesystem::remove_all(dir.file("data"));
  ProgramResult r = runIn(dir, {"zelvanor", {"DB0QAM"}, "", 1, ""});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Zelvanor.STN nicht gefunden!"), std::string::npos);
}

// chmod 000 does not stop root from reading; the same faults are put under
// the programs in-process with an Env in changed_files_test.cc.
TEST(UnreadableFiles, EachProgramEndsCleanly) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not stop reading";
  const FileFault cases[] = {
      {"zelvanor", {"DB0QAM"}, "data/Zelvanor.FST", 0, "Service not available"},
      {"tallymox", {"c"}, "tallymox.cfg", 13, "tallymox.cfg not found"},
      {"tallymox", {"c"}, "users.zub", 13, "error opening users.zub"},
      {"harkback", {}, "init.zub", 0, "Error reading INIT.ZUB"},
      {"harkback", {}, "harkback.chk", 0, "Error reading HARKBACK.CHK"},
      {"harkmail", {}, "tell.dat", 0, "Error opening TELL.dat"},
  };
  for (const FileFault& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with unreadable " + c.file);
    TempDir dir;
    setUpFor(dir, c.program);
    // A request only the check file can refuse ("DIR 1" and the like are
    // refused by their one-letter word before it is read).
    if (std::string(c.file) == "harkback.chk")
      dir.write(kFaultListPath, "   12 03DL0AB >0512 1530   1234" + std::string(30, ' ') + "DIR ALLE @ DB0ABC\r\n");
    chmod(dir.file(c.file).c_str(), 0);
    ProgramResult r = runIn(dir, c);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    chmod(dir.file(c.file).c_str(), 0644);
  }
}

}  // namespace
