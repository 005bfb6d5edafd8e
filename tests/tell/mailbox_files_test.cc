#include <gtest/gtest.h>

#include "tell/board_directory.h"
#include "tell/list_entry.h"
#include "tell/list_file.h"
#include "tell/mailbox_settings.h"

TEST(MailboxSettings, ValueBoxCallAndInfoPath) {
  EXPECT_EQ(settingValue("BOXADDRESS DB0ABC.#BAY.DEU.EU"), "DB0ABC.#BAY.DEU.EU");
  EXPECT_EQ(settingValue("BOXADDRESS    DB0 ABC .DEU "), "DB0ABC.DEU");
  EXPECT_EQ(settingValue("BOXADDRESS"), "BOXADDRESS");
  EXPECT_EQ(settingValue("BOXADDRESS "), "");
  EXPECT_EQ(boxCallOf("DB0ABC.#BAY.DEU"), "DB0ABC");
  EXPECT_EQ(boxCallOf("DB0ABC"), "DB0ABC");
  EXPECT_EQ(infoPathOf("C:\\BOX\\INFO"), "C:\\BOX\\INFO/");
  EXPECT_EQ(infoPathOf("C:\\BOX\\INFO\\"), "C:\\BOX\\INFO\\");
  EXPECT_EQ(infoPathOf("/VAR/BOX/INFO/"), "/VAR/BOX/INFO/");
  EXPECT_EQ(infoPathOf(""), "/");
}

TEST(BoardDirectory, TellBoardLinesAndDirectories) {
  EXPECT_TRUE(isTellBoardLine("T TELL"));
  EXPECT_TRUE(isTellBoardLine(" T TELL"));
  EXPECT_TRUE(isTellBoardLine("T"));
  EXPECT_FALSE(isTellBoardLine("IT TELL"));
  EXPECT_FALSE(isTellBoardLine("TT X"));
  EXPECT_FALSE(isTellBoardLine("  T TWO BLANKS"));
  EXPECT_EQ(boardName("INFO ALLGEMEIN"), "INFO");
  EXPECT_EQ(boardName("INFO"), "INFO");
  EXPECT_EQ(boardDirectoryOf("INFO/", "T"), "INFO/T/");
  EXPECT_EQ(boardDirectoryOf("INFO/", "INFO"), "INFO/INFO/T/");
  EXPECT_EQ(boardDirectoryOf("C:\\BOX\\", "M"), "C:\\BOX\\M/T/");
  EXPECT_EQ(boardDirectoryOf("INFO/", ""), "INFO/T/");
}

namespace {

// Sender in 9-14, mark in 15, target box from 32, title from 62.
std::string line(std::string_view sender, char mark, std::string_view target, std::string_view title) {
  std::string text = "   12 03";
  text += std::string(sender) + std::string(6 - sender.size(), ' ');
  text += mark;
  text += "0512 1530   1234";
  text += std::string(target) + std::string(30 - target.size(), ' ');
  return text + std::string(title);
}

}  // namespace

TEST(ListEntry, Columns) {
  ListEntry entry(line("DL1XY", '>', "", "DIR INFO @ DB0ABC"));
  EXPECT_EQ(entry.senderCall(), "DL1XY");
  EXPECT_EQ(entry.statusMark(), '>');
  EXPECT_EQ(entry.entryTitle(), "DIR INFO @ DB0ABC");
  entry.setStatusMark('R');
  EXPECT_EQ(entry.text(), line("DL1XY", 'R', "", "DIR INFO @ DB0ABC"));

  ListEntry shortLine("12345678DL1XY");
  EXPECT_EQ(shortLine.statusMark(), '\0');
  shortLine.setStatusMark('R');
  EXPECT_EQ(shortLine.text(), "12345678DL1XY");
  EXPECT_EQ(shortLine.senderCall(), "DL1XY");
  EXPECT_EQ(shortLine.entryTitle(), "");
  EXPECT_EQ(ListEntry(line("D L 1", '>', "", "")).senderCall(), "DL1");
}

TEST(ListEntry, AddressedHere) {
  EXPECT_TRUE(isAddressedHere(ListEntry(line("DL1XY", '>', "", "X")), "DB0ABC"));
  EXPECT_TRUE(isAddressedHere(ListEntry(line("DL1XY", '>', "DB0ABC", "X")), "DB0ABC"));
  EXPECT_TRUE(isAddressedHere(ListEntry(line("DL1XY", '>', "DB0ABCD", "X")), "DB0ABC"));
  EXPECT_FALSE(isAddressedHere(ListEntry(line("DL1XY", '>', "DB0XYZ", "X")), "DB0ABC"));
  EXPECT_FALSE(isAddressedHere(ListEntry("12345678DL1XY >0512"), "DB0ABC"));
  EXPECT_FALSE(isAddressedHere(ListEntry(line("DL1XY", '>', "", "").substr(0, 35)), "DB0ABC"));
}

TEST(ListEntry, RequestCommand) {
  EXPECT_EQ(requestCommand("DIR INFO @ DB0ABC"), "DIR INFO");
  EXPECT_EQ(requestCommand("DIR INFO @DB0ABC"), "DIR INFO");
  EXPECT_EQ(requestCommand("DIR@DB0ABC"), "DI");
  EXPECT_EQ(requestCommand("DIR INFO"), "DIR INFO");
  EXPECT_EQ(requestCommand("@DB0ABC"), "");
  EXPECT_EQ(requestCommand(""), "");
}

TEST(ListEntry, PlainCall) {
  EXPECT_TRUE(isPlainCall("DL1XY"));
  EXPECT_TRUE(isPlainCall("dl1xy"));
  EXPECT_FALSE(isPlainCall(""));
  EXPECT_FALSE(isPlainCall("DL1\rX"));
  EXPECT_FALSE(isPlainCall("DL-1"));
}

TEST(ListText, SplitKeepsEveryByte) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    std::string tail;
  } cases[] = {
      {"a\r\nb\r\nc\r\n", {"a", "b", "c"}, ""},
      {"a\nb", {"a", "b"}, ""},
      {"", {}, ""},
      {"a\r\n\r\n", {"a", ""}, ""},
      {"x\ry\r\n", {"x\ry"}, ""},
      {"a\r\n\x1A", {"a"}, "\x1A"},
      {"a\r\nb\x1A" "c\r\nd\r\n", {"a"}, "b\x1A" "c\r\nd\r\n"},
      {std::string(300, 'x') + "\r\n", {std::string(300, 'x')}, ""},
  };
  for (const Case& c : cases) {
    ListText text = splitListText(c.bytes);
    EXPECT_EQ(text.lines, c.lines) << c.bytes;
    EXPECT_EQ(text.tail, c.tail) << c.bytes;
  }
}
