/*
 * Checks how the tell tools read the mailbox's own files: settings values and paths, the board
 * line and its directory, the columns of a list entry, and the split of a list into lines and a
 * tail. Most tests hand strings straight to the functions and touch no disk. The last one takes
 * splitListText, whose results the test before it fixes, as the yardstick for ListReader and its
 * copyTail on the same bytes read from a file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "tell/board_directory.h"
#include "tell/list_entry.h"
#include "tell/list_file.h"
#include "tell/mailbox_settings.h"
#include "tests/support/temp_dir.h"

TEST(MailboxSettings, ValueBoxCallAndInfoPath) {
  EXPECT_EQ(settingValue("BOXADDRESS DB0ABC.#BAY.DEU.EU"), "DB0ABC.#BAY.DEU.EU");
  // Blanks inside the value are dropped as well as those around it.
  EXPECT_EQ(settingValue("BOXADDRESS    DB0 ABC .DEU "), "DB0ABC.DEU");
  // Without a blank after the keyword the whole line comes back; with a blank and nothing behind
  // it the value is empty.
  EXPECT_EQ(settingValue("BOXADDRESS"), "BOXADDRESS");
  EXPECT_EQ(settingValue("BOXADDRESS "), "");
  EXPECT_EQ(boxCallOf("DB0ABC.#BAY.DEU"), "DB0ABC");
  EXPECT_EQ(boxCallOf("DB0ABC"), "DB0ABC");
  // A slash is added only if the path ends in neither slash nor backslash, even when the rest is
  // written with backslashes. The empty path therefore becomes "/".
  EXPECT_EQ(infoPathOf("C:\\BOX\\INFO"), "C:\\BOX\\INFO/");
  EXPECT_EQ(infoPathOf("C:\\BOX\\INFO\\"), "C:\\BOX\\INFO\\");
  EXPECT_EQ(infoPathOf("/VAR/BOX/INFO/"), "/VAR/BOX/INFO/");
  EXPECT_EQ(infoPathOf(""), "/");
}

TEST(BoardDirectory, TellBoardLinesAndDirectories) {
  EXPECT_TRUE(isTellBoardLine("T TELL"));
  // One leading blank is allowed, a second one is not, and the T must stand alone as a word.
  EXPECT_TRUE(isTellBoardLine(" T TELL"));
  EXPECT_TRUE(isTellBoardLine("T"));
  EXPECT_FALSE(isTellBoardLine("IT TELL"));
  EXPECT_FALSE(isTellBoardLine("TT X"));
  EXPECT_FALSE(isTellBoardLine("  T TWO BLANKS"));
  EXPECT_EQ(boardName("INFO ALLGEMEIN"), "INFO");
  EXPECT_EQ(boardName("INFO"), "INFO");
  EXPECT_EQ(boardDirectoryOf("INFO/", "T"), "INFO/T/");
  // Any board but T gets a directory T below its own, so INFO gives INFO/INFO/T/, while T is not
  // doubled. An empty board name ends up in the same place as T.
  EXPECT_EQ(boardDirectoryOf("INFO/", "INFO"), "INFO/INFO/T/");
  EXPECT_EQ(boardDirectoryOf("C:\\BOX\\", "M"), "C:\\BOX\\M/T/");
  EXPECT_EQ(boardDirectoryOf("INFO/", ""), "INFO/T/");
}

namespace {

// Sender in 9-14, mark in 15, target box from 32, title from 62.
std::string line(std::string_view sender, char mark, std::string_view target, std::string_view title) {
  // The 8 characters here put the sender in column 9. Padded to 6 it fills 9-14, the mark is 15,
  // the 16 fixed characters fill 16-31 and the target padded to 30 fills 32-61. The pad length is
  // unsigned, so a sender may have at most 6 characters and a target at most 30.
  std::string text = "   12 03";
  text += std::string(sender) + std::string(6 - sender.size(), ' ');
  text += mark;
  text += "0512 1530   1234";
  text += std::string(target) + std::string(30 - target.size(), ' ');
  return text + std::string(title);
}

}  // namespace

TEST(ListEntry, Columns) {
  std::string text = line("DL1XY", '>', "", "DIR INFO @ DB0ABC");
  ListEntry entry(text);
  EXPECT_EQ(entry.senderCall(), "DL1XY");
  EXPECT_EQ(entry.statusMark(), '>');
  EXPECT_EQ(entry.entryTitle(), "DIR INFO @ DB0ABC");
  entry.setStatusMark('R');
  EXPECT_EQ(entry.statusMark(), 'R');
  EXPECT_EQ(std::string(entry.beforeMark()) + "R" + std::string(entry.afterMark()),
            line("DL1XY", 'R', "", "DIR INFO @ DB0ABC"));

  // These 13 characters end before column 15: there is no mark to read, and setting one must not
  // lengthen the line. The sender is still taken from what is there.
  ListEntry shortLine("12345678DL1XY");
  EXPECT_EQ(shortLine.statusMark(), '\0');
  shortLine.setStatusMark('R');
  EXPECT_EQ(shortLine.statusMark(), '\0');
  EXPECT_EQ(shortLine.senderCall(), "DL1XY");
  EXPECT_EQ(shortLine.entryTitle(), "");
  std::string blanks = line("D L 1", '>', "", "");
  EXPECT_EQ(ListEntry(blanks).senderCall(), "DL1");
}

// An empty target means this box, and DB0ABCD passes for DB0ABC, so the call need not fill the
// whole field. The last two lines end before or inside the target columns (19 and 35 characters)
// and are refused, even though the 35 characters show only blanks there.
TEST(ListEntry, AddressedHere) {
  struct Case {
    std::string text;
    bool here;
  } cases[] = {
      {line("DL1XY", '>', "", "X"), true},
      {line("DL1XY", '>', "DB0ABC", "X"), true},
      {line("DL1XY", '>', "DB0ABCD", "X"), true},
      {line("DL1XY", '>', "DB0XYZ", "X"), false},
      {"12345678DL1XY >0512", false},
      {line("DL1XY", '>', "", "").substr(0, 35), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isAddressedHere(ListEntry(c.text), "DB0ABC"), c.here) << c.text;
}

TEST(ListEntry, RequestCommand) {
  EXPECT_EQ(requestCommand("DIR INFO @ DB0ABC"), "DIR INFO");
  EXPECT_EQ(requestCommand("DIR INFO @DB0ABC"), "DIR INFO");
  // The character before the @ is dropped whatever it is. That is normally the blank, but here it
  // is the R, which leaves DI.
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

// A line loses its LF and a CR right before it; a CR elsewhere stays. A last line without line end
// still counts. With a Ctrl-Z the tail begins at the start of the line holding it, so in the
// seventh case b belongs to the tail, and the CR LFs after it stay as they are.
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

// The list is read in chunks of 64 KiB; lines, CR LF pairs, a Ctrl-Z and
// the tail that cross a chunk's end come out as from the list in memory.
TEST(ListText, ReadInChunksAsInMemory) {
  // Lines of 81 bytes do not divide 65536, so the chunk ends fall inside lines.
  std::string lines;
  while (lines.size() < 200000) lines += std::string(79, 'x') + "\r\n";
  // The CR is byte 65536, the last of the first chunk, and its LF opens the second.
  std::string crAtChunkEnd = std::string(65535, 'a') + "\r\nb\r\n";
  // 800 lines are 64800 bytes, so the tail starts 736 bytes before the first chunk's end and runs
  // on through later ones.
  std::string tailAcross = lines.substr(0, 81 * 800) + "y\x1A" + lines;
  // One line longer than two whole chunks, then a last line without line end.
  std::string longLine = std::string(150000, 'l') + "\r\nend";
  std::string cases[] = {"a\r\nb\r\nc\r\n", "a\nb", "", "x\ry\r\n", "a\r\nb\x1A" "c\r\nd\r\n",
                         lines, crAtChunkEnd, tailAcross, longLine, "\x1A" + lines};
  TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (const std::string& bytes : cases) {
    dir.write("list.zub", bytes);
    ListText expected = splitListText(bytes);
    ListReader reader;
    ASSERT_EQ(reader.open("list.zub"), 0);
    std::vector<std::string> read;
    std::string_view line;
    while (reader.nextLine(line)) read.emplace_back(line);
    // The tail is copied once nextLine has run out of lines, and the writer is closed before the
    // file is read back.
    TextWriter tail;
    ASSERT_EQ(tail.create("tail"), 0);
    reader.copyTail(tail);
    tail.close();
    EXPECT_EQ(read, expected.lines) << bytes.size();
    EXPECT_EQ(dir.read("tail"), expected.tail) << bytes.size();
  }
}
