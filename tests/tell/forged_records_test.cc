// A step record (list.stp) written by someone else: a record that names a
// file that is not the mailbox's own is refused with a line naming the
// record and the name, and nothing changes anywhere; one that does not read
// whole is dropped and the run goes on as usual. Nothing outside changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/tell/mailbox_tree.h"

namespace {

// Builds a complete step record in which only the names vary. The number of names to erase is
// written before them, so {"harkback.7"} ends the text with the lines "1", "harkback.7" and "end".
// Count and names always agree, which leaves the name as the one reason to refuse a record.
std::string record(const std::string& script, const std::string& scratch, const std::string& board,
                   const std::vector<std::string>& erase = {}) {
  std::string text = "list rewrite 1\r\n" + script + "\r\n" + scratch + "\r\n" + board + "\r\n" +
                     "1 2 10 0 0 1\r\n10\r\n" + std::to_string(erase.size()) + "\r\n";
  for (const std::string& name : erase) text += name + "\r\n";
  return text + "end\r\n";
}

}  // namespace

TEST(ForgedRecords, ANameOutsideTheMailboxIsRefusedAndNothingChanges) {
  // Shared by all cases and never written again after this setup, so the checks at the end of each
  // pass also cover what earlier cases could have done.
  TempDir other;  // another mailbox's board, and a file outside
  other.makeDirectory("info/t");
  other.write("info/t/list.zub", "their list\r\n");
  other.write("info/t/list.$$$", "their new list\r\n");
  other.write("keep.$$$", "keep\r\n");
  const std::string otherBoard = other.file("info/t") + "/";
  // `text` is a function because some records depend on the mailbox, which is only created inside
  // the loop. `named` is the name the refusal must quote; empty stands for the mailbox's own
  // absolute path, filled in later for the same reason.
  struct Case {
    const char* what;
    std::function<std::string(const MailboxTree&)> text;
    std::string named;
  } cases[] = {
      {"a file to erase outside", [&](const MailboxTree&) {
         return record("harkback.imp", "harkback.$$$", "info/info/t/", {"../../" + other.file("keep.$$$")});
       }, "../../" + other.file("keep.$$$")},
      {"a file to erase that is no answer file",
       [](const MailboxTree&) { return record("harkback.imp", "harkback.$$$", "info/info/t/", {"init.zub"}); },
       "init.zub"},
      {"another mailbox's board", [&](const MailboxTree&) { return record("harkback.imp", "harkback.$$$", otherBoard); },
       otherBoard},
      {"a board with ..",
       [](const MailboxTree&) { return record("harkback.imp", "harkback.$$$", "info/info/../../t/"); },
       "info/info/../../t/"},
      {"an absolute board outside the board tree",
       [](const MailboxTree& box) { return record("harkback.imp", "harkback.$$$", box.dir.path() + "/"); },
       ""},
      {"a board reached through a link",
       [&](const MailboxTree& box) {
         // The board name has no ".." and is not absolute, yet the link leads to the other
         // directory's info/t, where a list.zub and a list.$$$ really exist. Comparing the text of
         // the name alone would not reveal this.
         std::filesystem::create_symlink(other.file("info"), box.dir.file("info/link"));
         return record("harkback.imp", "harkback.$$$", "info/link/t/");
       },
       "info/link/t/"},
      {"a script of another name",
       [](const MailboxTree&) { return record("../x.imp", "harkback.$$$", "info/info/t/"); }, "../x.imp"},
      {"a scratch of another name",
       [](const MailboxTree&) { return record("harkback.imp", "init.zub", "info/info/t/"); }, "init.zub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailboxTree box;
    box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")});
    // Called once per case, since building the text may also create the link in the mailbox.
    std::string text = c.text(box);
    box.dir.write("list.stp", text);
    ProgramResult result = box.run("harkback");
    EXPECT_EQ(result.exitCode, 0);
    std::string named = c.named.empty() ? box.dir.path() + "/" : c.named;
    EXPECT_EQ(result.output, "Cannot use LIST.STP: names " + named + ", not a file of this mailbox\r\n");
    // The refused record stays byte for byte, and the request below keeps its '>' mark: the run
    // stops at the record without taking new requests.
    EXPECT_EQ(box.dir.read("list.stp"), text);
    EXPECT_EQ(box.list(), crlf({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")}));
    EXPECT_FALSE(box.dir.exists("harkback.imp"));
    EXPECT_EQ(other.read("keep.$$$"), "keep\r\n");
    EXPECT_EQ(other.read("info/t/list.zub"), "their list\r\n");
    EXPECT_EQ(other.read("info/t/list.$$$"), "their new list\r\n");
  }
}

// In contrast to a refused record, an unreadable one does not stop the run: list.stp goes away,
// nothing is printed, and harkback.imp is written for the waiting request.
TEST(ForgedRecords, ARecordThatDoesNotReadWholeIsDropped) {
  // The names here are ones a real record could hold, so only the damage decides. The whole text
  // has 96 bytes; its first half breaks off after "info" in the board line, before the erase list
  // and "end".
  const std::string whole = record("harkback.imp", "harkback.$$$", "info/info/t/", {"harkback.7"});
  // The length 6 is needed because the second text begins with a NUL; without it the string would
  // be empty.
  for (const std::string& text : {whole.substr(0, whole.size() / 2), std::string("\x00\xff\x1a\r\n\x80", 6)}) {
    MailboxTree box;
    box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")});
    // The record lists this file for erasing, so finding it intact afterwards shows that no part
    // of the dropped record was carried out.
    box.dir.write("harkback.7", "kept\r\n");
    box.dir.write("list.stp", text);
    ProgramResult result = box.run("harkback");
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(box.dir.exists("list.stp"));
    EXPECT_TRUE(box.dir.exists("harkback.imp"));
    EXPECT_EQ(box.dir.read("harkback.7"), "kept\r\n");
  }
}
