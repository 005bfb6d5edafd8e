// Standard output into a full disk: every program that writes there ends
// with the error number (28, ENOSPC); a run that writes nothing ends as
// usual and its files are complete.
#include <gtest/gtest.h>

#include <functional>

#include "tests/faults/fault_fixture.h"

namespace {

struct FullOutputCase {
  const char* what;
  const char* program;
  std::vector<std::string> arguments;
  std::function<void(const TempDir&)> setUp;
  int exitCode;
};

void zelvanorFiles(const TempDir& dir) { writeZelvanorData(dir); }
void tallymoxFiles(const TempDir& dir) { writeTallymoxFiles(dir); }
void mailbox(const TempDir& dir) {
  writeMailbox(dir);
  dir.write("tell.dat", "ALLE @ WW Test\r\n");
}
void mailboxWithoutBoards(const TempDir& dir) {
  writeMailbox(dir);
  std::remove(dir.file("bulletin.zub").c_str());
}

TEST(FullOutput, EachProgramEndsWithTheErrorNumber) {
  const FullOutputCase cases[] = {
      {"station report", "zelvanor", {"DB0QAM"}, zelvanorFiles, 28},
      {"locator report", "zelvanor", {"JN48AB"}, zelvanorFiles, 28},
      {"route query", "zelvanor", {"DB0QST", "DB0QAM"}, zelvanorFiles, 28},
      {"help", "zelvanor", {"/?"}, zelvanorFiles, 28},
      {"entry count", "tallymox", {"c"}, tallymoxFiles, 28},
      {"user data", "tallymox", {"DL0ABA"}, tallymoxFiles, 28},
      {"harkback failure line", "harkback", {}, mailboxWithoutBoards, 28},
      {"harkpost failure line", "harkpost", {}, mailboxWithoutBoards, 28},
      {"harkmail failure line", "harkmail", {}, [](const TempDir& dir) { writeMailbox(dir); }, 28},
      {"harkback normal run, nothing written", "harkback", {}, mailbox, 0},
      {"harkmail normal run, nothing written", "harkmail", {}, mailbox, 0},
  };
  for (const FullOutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setUp(dir);
    ProgramRun run;
    run.program = c.program;
    run.arguments = c.arguments;
    run.directory = dir.path();
    run.stdoutPath = "/dev/full";
    if (std::string(c.program) == "zelvanor") run.environment = zelvanorEnvironment(dir);
    EXPECT_EQ(runProgram(run).exitCode, c.exitCode);
  }
}

TEST(FullOutput, NormalTellRunsLeaveWholeFiles) {
  TempDir dir;
  mailbox(dir);
  ProgramRun run;
  run.directory = dir.path();
  run.stdoutPath = "/dev/full";
  run.program = "harkback";
  ASSERT_EQ(runProgram(run).exitCode, 0);
  EXPECT_EQ(dir.read(kFaultListPath).find(">0512"), std::string::npos);
  std::string script = dir.read("harkback.imp");
  EXPECT_TRUE(script.ends_with("impdel harkback.imp\r\n")) << script;
}

}  // namespace
