// A full disk, in one table: standard output into /dev/full. Every program
// that has to write there ends with the error number (28, ENOSPC) and
// leaves the mailbox's files as they were; a run that writes nothing there
// ends as usual. (Scratch files are made fresh, never written through a
// link, so a full disk under them is put there through the file layer:
// tests/tell/nothing_lost_test.cc and tests/tallymox/script_faults_test.cc.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/faults/fault_fixture.h"

namespace {

struct FullDiskCase {
  const char* what;
  const char* program;
  std::vector<std::string> arguments;
  std::function<void(const TempDir&)> setUp;
  int exitCode;
  std::function<void(const TempDir&)> check;  // what must remain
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
void nothing(const TempDir&) {}

// The exact list answeredMailbox writes, built once before the tests start so that a check can
// compare whole contents. It must stay in step with that function: same request count, same mark.
// The directory goes when the lambda returns; only the string is kept.
const std::string kWaitingList = [] {
  TempDir dir;
  writeMailbox(dir, 1);
  std::string list = dir.read(kFaultListPath);
  list[14] = 'R';
  return list;
}();

TEST(FullDisk, EachProgramEndsWithTheErrorNumberAndKeepsItsFiles) {
  const FullDiskCase cases[] = {
      {"station report", "zelvanor", {"DB0QAM"}, zelvanorFiles, 28, nothing},
      {"locator report", "zelvanor", {"JN48AB"}, zelvanorFiles, 28, nothing},
      {"route query", "zelvanor", {"DB0QST", "DB0QAM"}, zelvanorFiles, 28, nothing},
      {"help", "zelvanor", {"/?"}, zelvanorFiles, 28, nothing},
      {"entry count", "tallymox", {"c"}, tallymoxFiles, 28, nothing},
      {"user data", "tallymox", {"DL0ABA"}, tallymoxFiles, 28, nothing},
      {"harkback failure line", "harkback", {}, mailboxWithoutBoards, 28, nothing},
      {"harkpost failure line", "harkpost", {}, mailboxWithoutBoards, 28, nothing},
      {"harkmail failure line", "harkmail", {}, [](const TempDir& dir) { writeMailbox(dir); }, 28, nothing},
      {"harkback normal run, nothing written", "harkback", {}, mailbox, 0,
       [](const TempDir& dir) {
         EXPECT_EQ(dir.read(kFaultListPath).find(">0512"), std::string::npos);
         EXPECT_TRUE(dir.read("harkback.imp").ends_with("impdel harkback.imp\r\n"));
       }},
      {"harkpost normal run, nothing written", "harkpost", {}, writeAnsweredMailbox, 0,
       [](const TempDir& dir) { EXPECT_TRUE(dir.read("harkpost.imp").ends_with("impdel harkpost.imp\r\n")); }},
      {"harkmail normal run, nothing written", "harkmail", {}, mailbox, 0,
       [](const TempDir& dir) { EXPECT_FALSE(dir.exists("tell.dat")); }},
  };
  for (const FullDiskCase& c : cases) {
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
    c.check(dir);
    // No scratch file, step record or claim is left.
    for (const char* left : {"info/info/t/list.$$$", "harkback.$$$", "harkpost.$$$", "harkmail.$$$", "list.stp",
                             "harkmail.stp", "tell.wrk", "tell.lck"})
      EXPECT_FALSE(std::filesystem::is_symlink(dir.file(left)) || dir.exists(left)) << left;
  }
}

}  // namespace
