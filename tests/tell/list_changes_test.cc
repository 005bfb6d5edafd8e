// list.zub changed by the mailbox while harkback reads it: appended lines
// are carried over into the new list; any other change is kept, and the run
// takes nothing and says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/env.h"
#include "common/standard_output.h"
#include "tell/harkback.h"
#include "tests/tell/mailbox_tree.h"

namespace {

// Changes list.zub once, when the run has read it and first looks whether
// it is still the same, and keeps what goes to standard output.
class ChangingList : public Env {
 public:
  std::function<void()> change;
  std::string output;

  // The run has opened the list: it reads it whole before it looks again.
  int openForReading(const std::string& path, bool& regular) override {
    if (path.ends_with("list.zub")) opened = true;
    return Env::openForReading(path, regular);
  }
  bool status(const std::string& path, FileStatus& out) override {
    if (opened && path.ends_with("list.zub") && change) std::exchange(change, nullptr)();
    return Env::status(path, out);
  }
  bool opened = false;
  long write(int fd, const char* buffer, std::size_t count) override {
    if (fd != 1) return Env::write(fd, buffer, count);
    output.append(buffer, count);
    return static_cast<long>(count);
  }
};

struct ListChange {
  const char* what;
  std::function<void(const MailboxTree&)> change;
  bool carried;  // appended lines, carried over
};

TEST(ListChanges, AppendsAreCarriedOverAnythingElseIsKept) {
  const std::string first = listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC");
  const std::string added = listLine("DL4EF", '>', "", "READ 12 @ DB0ABC");
  const std::string path(kListPath);
  const ListChange cases[] = {
      {"lines appended", [&](const MailboxTree& box) { writeWholeFile(box.dir.file(path), crlf({first, added})); },
       true},
      {"replaced by another file",
       [&](const MailboxTree& box) {
         box.dir.write("new.zub", crlf({first, added}));
         std::filesystem::rename(box.dir.file("new.zub"), box.dir.file(path));
       },
       false},
      {"cut short", [&](const MailboxTree& box) { std::filesystem::resize_file(box.dir.file(path), 10); }, false},
      {"written over in place",
       [&](const MailboxTree& box) {
         std::string same = box.list();
         same[20] = 'X';
         writeWholeFile(box.dir.file(path), same);
       },
       false},
      {"grown after a last line without line end",
       [&](const MailboxTree& box) { writeWholeFile(box.dir.file(path), first + "more\r\n"); }, false},
  };
  for (const ListChange& c : cases) {
    SCOPED_TRACE(c.what);
    MailboxTree box;
    // The last case reads a list that ends inside its line.
    box.dir.write(path, std::string(c.what).starts_with("grown") ? first : crlf({first}));
    ASSERT_EQ(chdir(box.dir.path().c_str()), 0);
    ChangingList changing;
    std::string changed;  // the list as the mailbox left it
    changing.change = [&] {
      c.change(box);
      changed = box.list();
    };
    setEnv(&changing);
    EXPECT_EQ(runHarkback(), 0);
    flushStandardOutput();
    setEnv(nullptr);
    if (c.carried) {
      EXPECT_EQ(changing.output, "");
      EXPECT_EQ(box.list(), crlf({listLine("DL3CD", 'R', "", "DIR INFO @ DB0ABC"), added}));
      EXPECT_TRUE(box.dir.exists("harkback.imp"));
    } else {
      EXPECT_EQ(changing.output, "INFO/INFO/T/LIST.ZUB changed while read; nothing taken.\r\n");
      EXPECT_EQ(box.list(), changed);
      EXPECT_FALSE(box.dir.exists("harkback.imp"));
    }
    for (const char* left : {"harkback.$$$", "list.stp", "info/info/t/list.$$$"}) EXPECT_FALSE(box.dir.exists(left));
  }
}

}  // namespace
