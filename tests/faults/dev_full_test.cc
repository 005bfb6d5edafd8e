// A full disk, in one table: standard output into /dev/full, and the files
// the programs write put on /dev/full. Every program that has to write
// there ends with the error number (28, ENOSPC) and leaves the mailbox's
// files as they were; a run that writes nothing there ends as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/faults/fault_fixture.h"

namespace {

// One row of the table: setUp fills a fresh directory, the program runs there against one full
// target, then check looks at the same directory. Rows that expect 0 show that a full standard
// output does no harm to a run that prints nothing.
struct FullDiskCase {
  const char* what;
  const char* program;
  std::vector<std::string> arguments;
  std::function<void(const TempDir&)> setUp;
  std::string full;  // the file put on /dev/full; empty: standard output
  int exitCode;
  std::function<void(const TempDir&)> check;  // what must remain
};

void zelvanorFiles(const TempDir& dir) { writeZelvanorData(dir); }
void tallymoxFiles(const TempDir& dir) { writeTallymoxFiles(dir); }
void mailbox(const TempDir& dir) {
  writeMailbox(dir);
  dir.write("tell.dat", "ALLE @ WW Test\r\n");
}
// A normal run of the tell tools prints nothing and would not notice the full standard output.
// Without bulletin.zub they have a failure line to print, and that write is the one that fails.
void mailboxWithoutBoards(const TempDir& dir) {
  writeMailbox(dir);
  std::remove(dir.file("bulletin.zub").c_str());
}
// A mailbox in the state harkpost works on: one request already taken, with its answer waiting.
// Index 14 is the mark of the first line: 8 characters of "   12 03" and 6 of padded sender come
// before it. Changing '>' to 'R' there stands in for a harkback run, and harkback.1 is the answer
// to that request.
void answeredMailbox(const TempDir& dir) {
  writeMailbox(dir, 1);
  std::string list = dir.read(kFaultListPath);
  list[14] = 'R';
  dir.write(kFaultListPath, list);
  dir.write("harkback.1", "answer\r\n");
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
      {"station report", "zelvanor", {"DB0QAM"}, zelvanorFiles, "", 28, nothing},
      {"locator report", "zelvanor", {"JN48AB"}, zelvanorFiles, "", 28, nothing},
      {"route query", "zelvanor", {"DB0QST", "DB0QAM"}, zelvanorFiles, "", 28, nothing},
      {"help", "zelvanor", {"/?"}, zelvanorFiles, "", 28, nothing},
      {"entry count", "tallymox", {"c"}, tallymoxFiles, "", 28, nothing},
      {"user data", "tallymox", {"DL0ABA"}, tallymoxFiles, "", 28, nothing},
      {"harkback failure line", "harkback", {}, mailboxWithoutBoards, "", 28, nothing},
      {"harkpost failure line", "harkpost", {}, mailboxWithoutBoards, "", 28, nothing},
      {"harkmail failure line", "harkmail", {}, [](const TempDir& dir) { writeMailbox(dir); }, "", 28, nothing},
      {"harkback normal run, nothing written", "harkback", {}, mailbox, "", 0,
       [](const TempDir& dir) {
         // A new request carries '>' right before 0512, so finding none means the run has taken
         // all three.
         EXPECT_EQ(dir.read(kFaultListPath).find(">0512"), std::string::npos);
         EXPECT_TRUE(dir.read("harkback.imp").ends_with("impdel harkback.imp\r\n"));
       }},
      {"harkpost normal run, nothing written", "harkpost", {}, answeredMailbox, "", 0,
       [](const TempDir& dir) { EXPECT_TRUE(dir.read("harkpost.imp").ends_with("impdel harkpost.imp\r\n")); }},
      {"harkmail normal run, nothing written", "harkmail", {}, mailbox, "", 0,
       [](const TempDir& dir) { EXPECT_FALSE(dir.exists("tell.dat")); }},
      {"harkpost's new list", "harkpost", {}, answeredMailbox, "info/info/t/list.$$$", 28,
       [](const TempDir& dir) {
         // The list still shows the request as waiting and the answer file is still there, so a
         // later run can send it.
         EXPECT_EQ(dir.read(kFaultListPath), kWaitingList);
         EXPECT_EQ(dir.read("harkback.1"), "answer\r\n");
         EXPECT_FALSE(dir.exists("harkpost.imp"));
       }},
      {"harkback's script", "harkback", {}, mailbox, "harkback.$$$", 28,
       [](const TempDir& dir) {
         // At least one request must still be marked new: requests marked as taken without a
         // script would never be carried out.
         EXPECT_NE(dir.read(kFaultListPath).find(">0512"), std::string::npos);
         EXPECT_FALSE(dir.exists("harkback.imp"));
       }},
      {"harkmail's script", "harkmail", {}, mailbox, "harkmail.$$$", 28,
       [](const TempDir& dir) {
         EXPECT_EQ(dir.read("tell.dat"), "ALLE @ WW Test\r\n");
         EXPECT_FALSE(dir.exists("harkmail.imp"));
       }},
  };
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.setUp(dir);
    ProgramRun run;
    run.program = c.program;
    run.arguments = c.arguments;
    run.directory = dir.path();
    // The link goes in after setUp because its directory, such as info/info/t, has to exist first.
    // A program that opens its scratch file by that name then writes to /dev/full and gets ENOSPC,
    // while the rest of the directory stays on a working disk.
    if (c.full.empty())
      run.stdoutPath = "/dev/full";
    else
      std::filesystem::create_symlink("/dev/full", dir.file(c.full));
    if (std::string(c.program) == "zelvanor") run.environment = zelvanorEnvironment(dir);
    EXPECT_EQ(runProgram(run).exitCode, c.exitCode);
    c.check(dir);
    // No scratch file, step record or claim is left (the link to /dev/full goes too).
    for (const char* left : {"info/info/t/list.$$$", "harkback.$$$", "harkpost.$$$", "harkmail.$$$", "list.stp",
                             "harkmail.stp", "tell.wrk", "tell.lck"})
      EXPECT_FALSE(std::filesystem::is_symlink(dir.file(left)) || dir.exists(left)) << left;
  }
}

}  // namespace
