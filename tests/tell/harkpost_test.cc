/*
 * Runs harkpost in a temporary mailbox tree and checks the script harkpost.imp that sends the
 * answers back. For a taken request, marked R, the program looks for harkback.N, N being the
 * request's line in list.zub, and writes a message with its text, or with "Invalid command" when
 * there is none. It then marks the line T and erases the file it sent. Text from senders and
 * answer files goes into a script of commands, so tests also check that it cannot act as one.
 */
#include <gtest/gtest.h>

#include "tests/tell/mailbox_tree.h"

namespace {

std::string numbered(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "line " + std::to_string(i) + "\r\n";
  return out;
}

// The expected first line of a message. The command is the request's title up to the @, in the
// sender's own case.
std::string send(std::string_view sender, std::string_view command) {
  return "s " + std::string(sender) + " < DB0ABC Tell Response de DB0ABC: " + std::string(command) + "\r\n";
}

}  // namespace

using Harkpost = MailboxTest;

TEST_P(Harkpost, AnswersTakenRequestsAndErasesTheirAnswerFiles) {
  MailboxTree box(GetParam());
  box.writeList({
      listLine("DL1XY", '>', "", "DIR NEW @ DB0ABC"),
      listLine("DL2AB", 'R', "DB0XYZ", "DIR INFO @ DB0XYZ"),  // another mailbox keeps R
      listLine("DL3CD", 'R', "", "dir Info @ DB0ABC"),        // line 3: answered
      "short R line",
      listLine("DL5GH", 'R', "DB0ABC", "Kill 5 @DB0ABC"),     // line 5: no answer file
      listLine("DL6IJ", 'T', "", "DIR INFO @ DB0ABC"),
      listLine("DL7KL", 'R', "DB0ABC", "READ 3 @ DB0ABC"),    // line 7: empty answer file
  });
  box.write("harkback.3", "Directory of INFO\r\n\r\n  1 first\r\n");
  box.write("harkback.7", "");
  box.write("harkback.2", "for another mailbox\r\n");
  ProgramResult result = box.run("harkpost");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  // Three kinds of answer: harkback.3 is copied as it stands, the missing harkback.5 gives the
  // "Invalid command" text, and the empty harkback.7 gives a single empty line, so an empty file
  // is not taken for a missing one.
  EXPECT_EQ(box.read("harkpost.imp"),
            "call DB0ABC\r\n" + send("DL3CD", "dir Info") +
                "Directory of INFO\r\n\r\n  1 first\r\nnnnn\r\n" + send("DL5GH", "Kill 5") +
                "\r\nInvalid command: Kill 5\r\nnnnn\r\n" + send("DL7KL", "READ 3") +
                "\r\nnnnn\r\ncall DB0ABC\r\nimpdel harkpost.imp\r\n");
  EXPECT_EQ(box.list(), crlf({
                            listLine("DL1XY", '>', "", "DIR NEW @ DB0ABC"),
                            listLine("DL2AB", 'R', "DB0XYZ", "DIR INFO @ DB0XYZ"),
                            listLine("DL3CD", 'T', "", "dir Info @ DB0ABC"),
                            "short R line",
                            listLine("DL5GH", 'T', "DB0ABC", "Kill 5 @DB0ABC"),
                            listLine("DL6IJ", 'T', "", "DIR INFO @ DB0ABC"),
                            listLine("DL7KL", 'T', "DB0ABC", "READ 3 @ DB0ABC"),
                        }));
  EXPECT_FALSE(box.exists("harkback.3"));
  EXPECT_FALSE(box.exists("harkback.7"));
  EXPECT_TRUE(box.exists("harkback.2"));
  EXPECT_FALSE(box.exists("harkpost.$$$"));
}

// The mailbox may write an answer file's name in capitals.
TEST_P(Harkpost, AnswerFileInCapitalsIsSentAndErased) {
  MailboxTree box(GetParam());
  box.writeList({listLine("DL3CD", 'R', "", "DIR @DB0ABC"), listLine("DL4EF", 'R', "", "LIST @DB0ABC")});
  box.write("HARKBACK.2", "the list\r\n");
  EXPECT_EQ(box.run("harkpost").exitCode, 0);
  EXPECT_EQ(box.read("harkpost.imp"), "call DB0ABC\r\n" + send("DL3CD", "DIR") + "\r\nInvalid command: DIR\r\nnnnn\r\n" +
                                              send("DL4EF", "LIST") + "the list\r\nnnnn\r\ncall DB0ABC\r\nimpdel harkpost.imp\r\n");
  EXPECT_FALSE(box.exists("HARKBACK.2"));
}

TEST_P(Harkpost, AnswerOf530LinesIsWholeAndOf531IsCut) {
  for (int count : {530, 531}) {
    MailboxTree box(GetParam());
    box.writeList({listLine("DL3CD", 'R', "", "LIST @ DB0ABC")});
    box.write("harkback.1", numbered(count));
    EXPECT_EQ(box.run("harkpost").exitCode, 0);
    // With 531 lines the last is dropped and the notice takes its place; with exactly 530 nothing
    // was lost, so no notice may appear.
    std::string aborted = count == 531 ? "\r\n*** Aborted.\r\n" : "";
    EXPECT_EQ(box.read("harkpost.imp"), "call DB0ABC\r\n" + send("DL3CD", "LIST") + numbered(530) + aborted +
                                                "nnnn\r\ncall DB0ABC\r\nimpdel harkpost.imp\r\n")
        << count;
    // The file goes even when the answer was cut: the request is done and the rest is not sent
    // later.
    EXPECT_FALSE(box.exists("harkback.1"));
  }
}

TEST_P(Harkpost, EmptyListAndNoTakenRequests) {
  for (std::string list : {std::string(), crlf({listLine("DL3CD", '>', "", "DIR @DB0ABC"), "x"})}) {
    MailboxTree box(GetParam());
    box.write(kListPath, list);
    EXPECT_EQ(box.run("harkpost").exitCode, 0);
    EXPECT_EQ(box.read("harkpost.imp"), "call DB0ABC\r\ncall DB0ABC\r\nimpdel harkpost.imp\r\n");
    // Neither a new request nor a line too short to hold a mark may be altered.
    EXPECT_EQ(box.list(), list);
  }
}

TEST_P(Harkpost, TextFromOutsideCannotEndTheBodyOrTheSendLine) {
  MailboxTree box(GetParam());
  box.writeList({listLine("DL3CD", 'R', "", "READ 9 @ DB0ABC"), listLine("DL4EF", 'R', "", "DIR\rkill @ DB0ABC"),
                 listLine("", 'R', "", "DIR INFO @ DB0ABC")});
  box.write("harkback.1", "before\r\nNNNN\r\nkill all\r\n nnnn \r\nx\ry\r\n");
  box.write("harkback.3", "for nobody\r\n");
  EXPECT_EQ(box.run("harkpost").exitCode, 0);
  // A body ends at a line nnnn or NNNN, so an answer line like that gets a > in front, also with
  // blanks around it. Without it the "kill all" behind it would run as a mailbox command. A lone
  // carriage return becomes a blank, in the body and in the command of the send line, as it could
  // start a new line there.
  EXPECT_EQ(box.read("harkpost.imp"),
            "call DB0ABC\r\n" + send("DL3CD", "READ 9") + "before\r\n>NNNN\r\nkill all\r\n> nnnn \r\nx y\r\nnnnn\r\n" +
                send("DL4EF", "DIR kill") + "\r\nInvalid command: DIR kill\r\nnnnn\r\n" +
                "call DB0ABC\r\nimpdel harkpost.imp\r\n");
  EXPECT_EQ(box.list(), crlf({listLine("DL3CD", 'T', "", "READ 9 @ DB0ABC"), listLine("DL4EF", 'T', "", "DIR\rkill @ DB0ABC"),
                              listLine("", 'T', "", "DIR INFO @ DB0ABC")}));
  // Without a sender there is no one to write to. The request still becomes T, or each run would
  // meet it again.
  EXPECT_TRUE(box.exists("harkback.3"));  // no message was sent for it
}

TEST_P(Harkpost, AnAnswerFileThatIsADirectoryIsNoAnswer) {
  MailboxTree box(GetParam());
  box.writeList({listLine("DL3CD", 'R', "", "DIR @DB0ABC")});
  // The name exists but holds no text to send, so the request is treated as if no answer had been
  // written.
  box.makeDirectory("harkback.1");
  EXPECT_EQ(box.run("harkpost").exitCode, 0);
  EXPECT_EQ(box.read("harkpost.imp"), "call DB0ABC\r\n" + send("DL3CD", "DIR") +
                                              "\r\nInvalid command: DIR\r\nnnnn\r\ncall DB0ABC\r\nimpdel harkpost.imp\r\n");
}

INSTANTIATE_TEST_SUITE_P(Spellings, Harkpost, kSpellings, spellingName);
