/*
 * Runs harkback in a temporary mailbox tree and compares the script harkback.imp and the rewritten
 * list.zub byte for byte. The tests lay out a list, start the program and check what belongs
 * together: which requests became exports, which marks went from > to R, and what stayed
 * untouched. N in harkback.N is the request's line number in the list, so a line added to a test's
 * list shifts the expected names below it.
 */
#include <gtest/gtest.h>

#include "tests/tell/mailbox_tree.h"

namespace {

// The end of every script expected here, even when nothing is exported. The order matters:
// harkpost can send the answers once the exports above have written them, and harkpost.imp is
// there to import after harkpost has run.
const std::string kClosing = "call DB0ABC\r\no harkpost\r\nim harkpost.imp\r\nimpdel harkback.imp\r\n";

}  // namespace

using Harkback = MailboxTest;

TEST_P(Harkback, TakesNewRequestsAddressedHere) {
  MailboxTree box(GetParam());
  box.writeList({
      listLine("DL1XY", 'T', "", "DIR OLD @ DB0ABC"),
      "short",
      listLine("DL2AB", '>', "DB0XYZ", "DIR INFO @ DB0XYZ"),    // another mailbox
      listLine("DL3CD", '>', "", "dir info @ DB0ABC"),          // line 4
      listLine("DL4EF", '>', "DB0ABC", "DI INFO @ DB0ABC"),     // refused: too short
      listLine("DL5GH", 'R', "", "DIR INFO @ DB0ABC"),          // already taken
      listLine("DL6IJ", '>', "DB0ABC", "DIRX INFO @ DB0ABC"),   // refused: no keyword
      listLine("DL7KL", '>', "DB0ABCD", "LIST @ DB0ABC"),       // refused: single character
      listLine("DL8MN", '>', "DB0ABC", "DIRECTORY ALL @DB0ABC"),  // line 9
      listLine("DL9OP", '>', "DB0ABC", "LIST @DB0ABC"),         // "@" right before the call passes
      "12345678DL1XY >0512",
  });
  ProgramResult result = box.run("harkback");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  // Short and skipped lines count too: the request of DL3CD is the fourth line and exports to
  // harkback.4. The command is the title up to the @, without the blank before it and in the
  // sender's own case.
  EXPECT_EQ(box.read("harkback.imp"),
            "call DL3CD\r\nexport harkback.4 dir info\r\n"
            "call DL8MN\r\nexport harkback.9 DIRECTORY ALL\r\n"
            "call DL9OP\r\nexport harkback.10 LIST\r\n" +
                kClosing);
  // Refused requests get R like the exported ones. harkpost answers an R line without an answer
  // file with "Invalid command", and that is how the sender hears of the refusal. The last line
  // has > in the mark column but ends before the title column, and stays as it is.
  EXPECT_EQ(box.list(), crlf({
                            listLine("DL1XY", 'T', "", "DIR OLD @ DB0ABC"),
                            "short",
                            listLine("DL2AB", '>', "DB0XYZ", "DIR INFO @ DB0XYZ"),
                            listLine("DL3CD", 'R', "", "dir info @ DB0ABC"),
                            listLine("DL4EF", 'R', "DB0ABC", "DI INFO @ DB0ABC"),
                            listLine("DL5GH", 'R', "", "DIR INFO @ DB0ABC"),
                            listLine("DL6IJ", 'R', "DB0ABC", "DIRX INFO @ DB0ABC"),
                            listLine("DL7KL", 'R', "DB0ABCD", "LIST @ DB0ABC"),
                            listLine("DL8MN", 'R', "DB0ABC", "DIRECTORY ALL @DB0ABC"),
                            listLine("DL9OP", 'R', "DB0ABC", "LIST @DB0ABC"),
                            "12345678DL1XY >0512",
                        }));
  EXPECT_FALSE(box.exists("info/info/t/list.$$$"));
  EXPECT_FALSE(box.exists("harkback.$$$"));
}

TEST_P(Harkback, EmptyListAndNoNewRequestsGiveTheClosingLines) {
  for (std::string list : {std::string(), crlf({listLine("DL1XY", 'T', "", "DIR @DB0ABC")})}) {
    MailboxTree box(GetParam());
    box.write(kListPath, list);
    EXPECT_EQ(box.run("harkback").exitCode, 0);
    EXPECT_EQ(box.read("harkback.imp"), kClosing);
    EXPECT_EQ(box.list(), list);
  }
}

TEST_P(Harkback, MissingRulesRefuseEveryRequestTaken) {
  MailboxTree box(GetParam());
  std::remove(box.file("harkback.chk").c_str());
  box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC"), listLine("DL4EF", '>', "", "READ 12 @DB0ABC"),
                 listLine("DL5GH", '>', "", "READ X @DB0ABC")});
  ProgramResult result = box.run("harkback");
  EXPECT_EQ(result.exitCode, 0);
  // Three requests give two lines: the error is reported for each request that gets as far as the
  // rules, not once for the run.
  EXPECT_EQ(result.output, "Error reading HARKBACK.CHK\r\nError reading HARKBACK.CHK\r\n");
  EXPECT_EQ(box.read("harkback.imp"), kClosing);
  EXPECT_EQ(box.list(), crlf({listLine("DL3CD", 'R', "", "DIR INFO @ DB0ABC"), listLine("DL4EF", 'R', "", "READ 12 @DB0ABC"),
                              listLine("DL5GH", 'R', "", "READ X @DB0ABC")}));
}

TEST_P(Harkback, SenderCallThatCannotStandInAScriptIsTakenButNotCarriedOut) {
  MailboxTree box(GetParam());
  box.writeList({listLine("", '>', "", "DIR INFO @ DB0ABC"), listLine("DL\r1", '>', "", "DIR INFO @ DB0ABC")});
  EXPECT_EQ(box.run("harkback").exitCode, 0);
  // An empty call, or one with a carriage return in it, would break the "call" line of the script,
  // so neither request is exported. Both still become R, or the next run would take them again.
  EXPECT_EQ(box.read("harkback.imp"), kClosing);
  EXPECT_EQ(box.list(), crlf({listLine("", 'R', "", "DIR INFO @ DB0ABC"), listLine("DL\r1", 'R', "", "DIR INFO @ DB0ABC")}));
}

TEST_P(Harkback, LongLinesAndWhatFollowsACtrlZStayInTheList) {
  MailboxTree box(GetParam());
  std::string longTitle = "DIR " + std::string(250, 'A') + " @ DB0ABC";
  std::string tail = "garbage\x1A after\r\nmore\r\n";
  // The request line is 324 bytes long, 61 before the title and 263 of title, and must come
  // through uncut.
  box.write(kListPath, "noeol-style\n" + listLine("DL3CD", '>', "", longTitle) + "\r\n" + tail);
  EXPECT_EQ(box.run("harkback").exitCode, 0);
  // The bare LF of the first line becomes CR LF, while the line with the Ctrl-Z and all that
  // follows it are copied byte for byte.
  EXPECT_EQ(box.list(), "noeol-style\r\n" + listLine("DL3CD", 'R', "", longTitle) + "\r\n" + tail);
  EXPECT_EQ(box.read("harkback.imp"),
            "call DL3CD\r\nexport harkback.2 DIR " + std::string(250, 'A') + "\r\n" + kClosing);
}

TEST_P(Harkback, LeftOverAnswerFilesOfTheRequestsTakenGo) {
  MailboxTree box(GetParam());
  box.writeList({listLine("DL3CD", '>', "", "DI INFO @ DB0ABC"),     // refused
                 listLine("DL4EF", '>', "", "DIR INFO @ DB0ABC"),    // allowed
                 listLine("DL5GH", 'T', "", "DIR INFO @ DB0ABC")});  // answered long ago
  // An old harkback.1 would be sent by harkpost as the answer to the refused request, and an old
  // harkback.2 if the export failed to replace it. So the files of both requests taken must go
  // before the script runs.
  for (const char* name : {"HARKBACK.1", "harkback.2", "harkback.3"}) box.write(name, "old answer\r\n");
  EXPECT_EQ(box.run("harkback").exitCode, 0);
  EXPECT_FALSE(box.exists("HARKBACK.1"));  // the name in any spelling
  EXPECT_FALSE(box.exists("harkback.2"));
  EXPECT_TRUE(box.exists("harkback.3"));  // not a request of this run
  EXPECT_EQ(box.read("harkback.imp"), "call DL4EF\r\nexport harkback.2 DIR INFO\r\n" + kClosing);
}

INSTANTIATE_TEST_SUITE_P(Spellings, Harkback, kSpellings, spellingName);
