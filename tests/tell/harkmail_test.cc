/*
 * Runs harkmail in a temporary mailbox tree and checks how the lines of tell.dat become messages
 * in the script harkmail.imp. A line turns into an SB line, an empty body and NNNN, and one impdel
 * line closes the block of a run. A script still waiting is kept and the new block goes behind it.
 * On success tell.dat is gone; in the failure cases it must still hold its bytes, as the messages
 * exist nowhere else.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tell/mailbox_tree.h"

namespace {

ProgramResult harkmail(const MailboxTree& box) { return box.run("harkmail"); }

}  // namespace

using Harkmail = MailboxTest;

TEST_P(Harkmail, TurnsTellDatIntoMessagesAndAppendsToAWaitingScript) {
  MailboxTree dir(GetParam());
  dir.write("tell.dat", "ALL @ WW < DB0ABC Hello\r\n\r\n");
  ProgramResult first = harkmail(dir);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.output, "");
  EXPECT_FALSE(dir.exists("tell.dat"));
  // The empty second line of tell.dat is not skipped: it gives an SB line with nothing behind it.
  std::string block = "SB ALL @ WW < DB0ABC Hello\r\n\r\nNNNN\r\nSB \r\n\r\nNNNN\r\nimpdel harkmail.imp\r\n";
  EXPECT_EQ(dir.read("harkmail.imp"), block);

  dir.write("tell.dat", "");
  EXPECT_EQ(harkmail(dir).exitCode, 0);
  // An empty tell.dat adds no message, but its run still appends the closing impdel line and
  // removes tell.dat.
  EXPECT_EQ(dir.read("harkmail.imp"), block + "impdel harkmail.imp\r\n");
  EXPECT_FALSE(dir.exists("tell.dat"));
  EXPECT_FALSE(dir.exists("harkmail.$$$"));

  ProgramResult again = harkmail(dir);
  EXPECT_EQ(again.exitCode, 0);
  // With tell.dat gone there is nothing to do: the run says so, ends with code 0 and leaves the
  // waiting script alone.
  EXPECT_EQ(again.output, "Error opening TELL.dat\r\n");
  EXPECT_EQ(dir.read("harkmail.imp"), block + "impdel harkmail.imp\r\n");
}

TEST_P(Harkmail, TheNewBlockFollowsWhatTheMailboxReadsOfAWaitingScript) {
  const std::string old = "SB X\r\n\r\nNNNN\r\nimpdel harkmail.imp";
  struct Case {
    std::string waiting, kept;
  } cases[] = {
      {old + "\r\n", old + "\r\n"},
      {old, old + "\r\n"},                                 // no line end at the end
      {old + "\x1A", old + "\r\n"},                         // an editor's Ctrl-Z
      {old + "\r\n\x1A" "SB LOST\r\n", old + "\r\n"},  // the mailbox stops at the Ctrl-Z
      {"", ""},
  };
  for (const Case& c : cases) {
    MailboxTree dir(GetParam());
    dir.write("harkmail.imp", c.waiting);
    // No line end here, so the last line of tell.dat must count without one.
    dir.write("tell.dat", "Y");
    EXPECT_EQ(harkmail(dir).exitCode, 0);
    // The kept part has to end in CR LF, or the new SB line would be glued to the old impdel line.
    // A Ctrl-Z left in the middle would hide the new block from the mailbox.
    EXPECT_EQ(dir.read("harkmail.imp"), c.kept + "SB Y\r\n\r\nNNNN\r\nimpdel harkmail.imp\r\n") << c.waiting;
  }
}

TEST_P(Harkmail, AUtf8LineGoesIntoTheScriptInCodePage437) {
  MailboxTree dir(GetParam());
  std::string cut = "ALLE @ WW ";  // 10 bytes, then 122 "ü": byte 255 is the first of a "ü"
  // The line has 10 + 2 * 123 = 256 bytes and is cut at 255, inside the last "ü". That half must
  // be dropped, which leaves 122 of them: with it the line would be invalid UTF-8 and, like the
  // third line, go out unconverted.
  for (int i = 0; i < 123; ++i) cut += "\xC3\xBC";
  dir.write("tell.dat",
            "ALLE @ WW N\xC3\xBCrnberg 5 \xE2\x82\xAC\r\n"  // UTF-8, the euro sign has no form
            "ALLE @ WW N\x81rnberg\r\n"                     // code page 437
            "ALLE @ WW \xC0\xAE\xC3\xBC\r\n" +               // invalid UTF-8: as it stands
                cut + "\r\n");
  EXPECT_EQ(harkmail(dir).exitCode, 0);
  EXPECT_EQ(dir.read("harkmail.imp"), "SB ALLE @ WW N\x81rnberg 5 ?\r\n\r\nNNNN\r\n"
                                      "SB ALLE @ WW N\x81rnberg\r\n\r\nNNNN\r\n"
                                      "SB ALLE @ WW \xC0\xAE\xC3\xBC\r\n\r\nNNNN\r\n"
                                      "SB ALLE @ WW " + std::string(122, '\x81') + "\r\n\r\nNNNN\r\n"
                                      "impdel harkmail.imp\r\n");
}

TEST_P(Harkmail, ScriptThatCannotBeWrittenLeavesTellDat) {
  MailboxTree dir(GetParam());
  dir.write("tell.dat", "A\r\n");
  // A directory of the script's name makes writing it impossible, whatever rights the test runs
  // with.
  dir.makeDirectory("harkmail.imp");
  ProgramResult result = harkmail(dir);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "Error opening HARKMAIL.IMP\r\n");
  EXPECT_EQ(dir.read("tell.dat"), "A\r\n");
  EXPECT_FALSE(dir.exists("harkmail.$$$"));
}


TEST_P(Harkmail, AClaimThatIsADirectoryStopsTheRunWithALineNamingIt) {
  MailboxTree dir(GetParam());
  dir.write("tell.dat", "A\r\n");
  dir.makeDirectory("tell.wrk");
  ProgramResult result = harkmail(dir);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "Cannot use TELL.WRK: Is a directory\r\n");
  // Standard output shows the name in fixed capitals, standard error as it is spelled in the tree.
  EXPECT_EQ(result.errors, "harkmail: " + spelled("tell.wrk", GetParam()) + ": Is a directory\n");
  EXPECT_EQ(dir.read("tell.dat"), "A\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("tell.wrk")));
  EXPECT_FALSE(dir.exists("harkmail.imp"));
}

INSTANTIATE_TEST_SUITE_P(Spellings, Harkmail, kSpellings, spellingName);
