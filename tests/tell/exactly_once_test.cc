// A tell tool killed at each point between two steps of its run, and the
// mailbox going on as it would (it carries out whatever script it finds,
// and starts the tools again later): every request is answered once and
// every line of tell.dat sent once, with the bytes an unbroken run sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/tell/mailbox_stand_in.h"
#include "tests/tell/mailbox_tree.h"

namespace {

// What the mailbox sent, one text per message, in a fixed order.
std::vector<std::string> sent(const StandInLog& log) {
  std::vector<std::string> messages;
  for (const StandInMessage& m : log.messages) {
    std::string text = m.sendLine;
    for (const std::string& line : m.body) text += "|" + line;
    messages.push_back(text);
  }
  std::sort(messages.begin(), messages.end());
  return messages;
}

void writeRequests(const MailboxTree& box) {
  box.writeList({
      listLine("DL1XY", 'T', "", "DIR OLD @ DB0ABC"),
      listLine("DL3CD", '>', "", "dir info @ DB0ABC"),
      listLine("DL4EF", '>', "DB0ABC", "KILL 5 @DB0ABC"),
      listLine("DL5GH", '>', "DB0XYZ", "DIR @DB0XYZ"),
      listLine("DL6IJ", '>', "", "READ 12 @ DB0ABC"),
  });
}

ProgramResult runStopped(const MailboxTree& box, const std::string& program, const std::string& step) {
  ProgramRun run;
  run.program = program;
  run.directory = box.dir.path();
  run.environment = {"HARK_STOP_AT=" + step};
  return runProgram(run);
}

// One turn of the mailbox: harkback, then its script (which runs harkpost).
void mailboxTurn(const MailboxTree& box, StandInLog& log) {
  box.run("harkback");
  carryOut(box.dir, "harkback.imp", log);
}

// What no run leaves behind once the chain has gone round.
void expectNothingLeft(const MailboxTree& box) {
  for (const char* name : {"list.stp", "tell.lck", "tell.wrk", "harkmail.stp", "harkback.$$$", "harkpost.$$$",
                           "harkmail.$$$", "harkback.imp", "harkpost.imp", "info/info/t/list.$$$"})
    EXPECT_FALSE(box.dir.exists(name)) << name;
}

const char* const kListSteps[] = {"list-copied", "record-written", "script-placed", "list-placed", "files-erased"};

class KilledListRun : public testing::TestWithParam<bool> {
 protected:
  // The messages and the list of one unbroken round.
  void SetUp() override {
    MailboxTree box;
    writeRequests(box);
    StandInLog log;
    mailboxTurn(box, log);
    reference = sent(log);
    referenceExports = log.exports;
    referenceList = box.list();
    ASSERT_EQ(reference.size(), 3u);
  }
  std::vector<std::string> reference, referenceExports;
  std::string referenceList;
};

// GetParam(): after the kill the mailbox carries out what it finds before
// the tools run again, or the tools run again first.
TEST_P(KilledListRun, HarkbackAtEveryStep) {
  for (const char* step : kListSteps) {
    SCOPED_TRACE(step);
    MailboxTree box;
    writeRequests(box);
    EXPECT_EQ(runStopped(box, "harkback", step).exitCode, -1);
    StandInLog log;
    if (GetParam()) carryOut(box.dir, "harkback.imp", log);
    mailboxTurn(box, log);
    mailboxTurn(box, log);
    EXPECT_EQ(sent(log), reference);
    EXPECT_EQ(log.exports, referenceExports);  // each command carried out once too
    EXPECT_EQ(log.unknown, std::vector<std::string>{});
    EXPECT_EQ(box.list(), referenceList);
    expectNothingLeft(box);
  }
}

TEST_P(KilledListRun, HarkpostAtEveryStep) {
  for (const char* step : kListSteps) {
    SCOPED_TRACE(step);
    MailboxTree box;
    writeRequests(box);
    ASSERT_EQ(box.run("harkback").exitCode, 0);
    StandInLog log;
    // harkpost dies under the mailbox, which goes on with "im harkpost.imp".
    carryOut(box.dir, "harkback.imp", log, {"HARK_STOP_AT=" + std::string(step)});
    log.unknown.clear();
    if (!GetParam()) {  // a sysop starts it by hand, and the mailbox carries out its script
      box.run("harkpost");
      carryOut(box.dir, "harkpost.imp", log);
    }
    mailboxTurn(box, log);
    mailboxTurn(box, log);
    EXPECT_EQ(sent(log), reference);
    EXPECT_EQ(log.unknown, std::vector<std::string>{});
    EXPECT_EQ(box.list(), referenceList);
    for (const char* answer : {"harkback.2", "harkback.5"}) EXPECT_FALSE(box.dir.exists(answer)) << answer;
    expectNothingLeft(box);
  }
}

INSTANTIATE_TEST_SUITE_P(Tell, KilledListRun, testing::Values(true, false),
                         [](const auto& p) { return p.param ? "ScriptCarriedOutFirst" : "ToolsRunFirst"; });

TEST(KilledHarkmail, EveryLineIsSentOnceWhateverComesNext) {
  enum class Next { carryOutFirst, runFirst, newTellDatFirst };
  const std::vector<std::string> lines = {"SB ALLE @ WW one", "SB ALLE @ WW two", "SB DL1XY three"};
  const std::vector<std::string> newLines = {"SB ALLE @ WW four"};
  for (const char* step : {"claimed", "script-written", "record-written", "script-placed", "input-erased"}) {
    for (Next next : {Next::carryOutFirst, Next::runFirst, Next::newTellDatFirst}) {
      SCOPED_TRACE(std::string(step) + " " + std::to_string(static_cast<int>(next)));
      MailboxTree box;
      box.dir.write("tell.dat", "ALLE @ WW one\r\nALLE @ WW two\r\nDL1XY three\r\n");
      EXPECT_EQ(runStopped(box, "harkmail", step).exitCode, -1);
      StandInLog log;
      std::vector<std::string> expected = lines;
      if (next == Next::carryOutFirst) carryOut(box.dir, "harkmail.imp", log);
      if (next == Next::newTellDatFirst) {
        box.dir.write("tell.dat", "ALLE @ WW four\r\n");
        expected.insert(expected.end(), newLines.begin(), newLines.end());
      }
      for (int turn = 0; turn < 3; ++turn) {
        box.run("harkmail");
        carryOut(box.dir, "harkmail.imp", log);
      }
      std::vector<std::string> got;
      for (const StandInMessage& m : log.messages) got.push_back(m.sendLine);
      std::sort(got.begin(), got.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(got, expected);
      EXPECT_FALSE(box.dir.exists("tell.dat"));
      expectNothingLeft(box);
    }
  }
}

}  // namespace

namespace {

// A run killed between its two renames, and the mailbox rewriting the list
// (not appending to it) before the next run: the mailbox's list stays, the
// next run says the marks are lost, and the answer files stay for the
// answers sent again.
TEST(ListRewrittenAfterAKill, TheMailboxsListIsKept) {
  MailboxTree box;
  writeRequests(box);
  ASSERT_EQ(box.run("harkback").exitCode, 0);
  std::filesystem::remove(box.dir.file("harkback.imp"));
  box.dir.write("harkback.2", "answer\r\n");
  ASSERT_EQ(runStopped(box, "harkpost", "script-placed").exitCode, -1);
  std::string rewritten = box.list() + crlf({listLine("DL7KL", '>', "", "DIR NEW @ DB0ABC")});
  box.dir.write("new.zub", rewritten);
  std::filesystem::rename(box.dir.file("new.zub"), box.dir.file(kListPath));
  std::filesystem::remove(box.dir.file("harkpost.imp"));  // carried out by the mailbox
  ProgramResult result = box.run("harkback");
  EXPECT_EQ(result.output, "info/info/t/LIST.ZUB changed; the marks of an earlier run are lost.\r\n");
  EXPECT_TRUE(box.dir.exists("harkback.2"));
  EXPECT_FALSE(box.dir.exists("list.stp"));
  EXPECT_FALSE(box.dir.exists("info/info/t/list.$$$"));
  // The run goes on with the mailbox's list and takes its new request.
  EXPECT_NE(box.list().find(listLine("DL7KL", 'R', "", "DIR NEW @ DB0ABC")), std::string::npos);
}

}  // namespace
