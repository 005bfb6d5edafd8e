// Faults in the middle of a run: the mailbox's files must stay whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "common/env.h"
#include "tell/harkback.h"
#include "tell/harkmail.h"
#include "tell/harkpost.h"
#include "tests/tell/mailbox_tree.h"

namespace {

// Fails reads from or writes into, or renames onto, a file whose path
// contains a given text.
class FailingEnv : public Env {
 public:
  // An empty text switches that fault off. The check for it is needed because find of an empty
  // text matches every path.
  std::string failReadsFrom, failWritesTo, failRenamesTo;
  int error = ENOSPC;

  int open(const std::string& path, OpenMode mode) override {
    int fd = Env::open(path, mode);
    // Reads and writes get just a descriptor, so its path is noted here. A number used again after
    // a close is overwritten by the next open.
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  long read(int fd, char* buffer, std::size_t count) override {
    // A descriptor not noted in open, such as standard output, has an empty path here, which no
    // text matches. Errors are returned as negative numbers.
    if (!failReadsFrom.empty() && paths_[fd].find(failReadsFrom) != std::string::npos) return -error;
    return Env::read(fd, buffer, count);
  }
  long write(int fd, const char* buffer, std::size_t count) override {
    if (!failWritesTo.empty() && paths_[fd].find(failWritesTo) != std::string::npos) return -error;
    return Env::write(fd, buffer, count);
  }
  int rename(const std::string& from, const std::string& to) override {
    // Fails before the real rename, so both names stay as they were.
    if (!failRenamesTo.empty() && to.find(failRenamesTo) != std::string::npos) return -error;
    return Env::rename(from, to);
  }

 private:
  std::map<int, std::string> paths_;
};

std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    if (!entry.is_directory()) names.push_back(std::filesystem::relative(entry.path(), directory).string());
  // A directory is iterated in no fixed order; sorted lists can be compared.
  std::sort(names.begin(), names.end());
  return names;
}

// The texts are parts of paths, empty where nothing fails. exitCode serves twice: as the error the
// Env returns and as the code the program must end with.
struct Fault {
  std::string what, reads, writes, renames;
  int exitCode;
};

// The faults harkback and harkpost have in common. "$$$" fits each scratch file, "list.$$$" just
// the one of the new list, so the latter fault comes after the script's text has been written
// without one.
const std::vector<Fault> kListAndScriptFaults = {
    {"settings read", "init.zub", "", "", EIO},
    {"boards read", "bulletin.zub", "", "", EIO},
    {"list read", "list.zub", "", "", EIO},
    {"script write", "", "$$$", "", ENOSPC},
    {"new list write", "", "list.$$$", "", ENOSPC},
    {"script rename", "", "", ".imp", EIO},
    {"list rename", "", "", "list.zub", EIO},
};

// Takes the list by value, so the shared one is not changed.
std::vector<Fault> withFault(std::vector<Fault> faults, const Fault& more) {
  faults.push_back(more);
  return faults;
}

// One program, its mailbox and what must be left after each fault.
struct Program {
  const char* name;
  int (*run)();
  std::vector<Fault> faults;
  void (*setUp)(const MailboxTree&);
  void (*check)(const MailboxTree&);
};

const std::string kWaitingScript = "SB OLD\r\n\r\nNNNN\r\nimpdel harkmail.imp\r\n";

// Must stand below kListAndScriptFaults and kWaitingScript: constants of one source file are set
// up in the order of their definition, and this one copies the fault list at that time.
const Program kPrograms[] = {
    {"harkpost", runHarkpost, withFault(kListAndScriptFaults, {"answer read", "harkback.1", "", "", EIO}),
     [](const MailboxTree& box) {
       box.writeList({listLine("DL3CD", 'R', "", "DIR INFO @ DB0ABC"), listLine("DL4EF", 'R', "", "READ 2 @ DB0ABC")});
       box.write("harkback.1", "answer one\r\n");
       box.write("harkback.2", "answer two\r\n");
     },
     [](const MailboxTree& box) { EXPECT_EQ(box.read("harkback.1"), "answer one\r\n"); }},
    {"harkback", runHarkback, withFault(kListAndScriptFaults, {"rules read", "harkback.chk", "", "", EIO}),
     [](const MailboxTree& box) {
       box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")});
       box.write("harkback.chk", "3 DIRECTORY\r\n");
     },
     [](const MailboxTree&) {}},
    {"harkmail", runHarkmail,
     {{"tell.dat read", "tell.dat", "", "", EIO},
      {"script write", "", "harkmail.$$$", "", ENOSPC},
      {"script rename", "", "", "harkmail.imp", EIO}},
     [](const MailboxTree& box) {
       box.write("tell.dat", "A @ WW < DB0ABC x\r\n");
       box.write("harkmail.imp", kWaitingScript);
     },
     [](const MailboxTree& box) {
       // The comparison of file names in the test would not notice changed contents, so they are
       // checked here.
       EXPECT_EQ(box.read("tell.dat"), "A @ WW < DB0ABC x\r\n");
       EXPECT_EQ(box.read("harkmail.imp"), kWaitingScript);
     }},
};

}  // namespace

// A fault ends the run with its error number; the list, the waiting
// script, the answer files and tell.dat stay as they were, and no script,
// scratch file, record or claim is left.
TEST(NothingLost, AFaultKeepsEveryFileOfTheMailbox) {
  for (const Program& program : kPrograms)
    for (const Fault& fault : program.faults) {
      SCOPED_TRACE(std::string(program.name) + ", " + fault.what);
      MailboxTree box;
      program.setUp(box);
      // Taken after setUp and before the run, as the state every fault must leave behind.
      std::string list = box.list();
      std::vector<std::string> before = filesIn(box.dir.path());
      ASSERT_EQ(chdir(box.dir.path().c_str()), 0);
      FailingEnv failing;
      failing.failReadsFrom = fault.reads;
      failing.failWritesTo = fault.writes;
      failing.failRenamesTo = fault.renames;
      failing.error = fault.exitCode;
      // The block runs in a child process, so the failing Env and the exit do not reach the test
      // itself. What the run did to the files on disk can still be seen here.
      EXPECT_EXIT(
          {
            setEnv(&failing);
            std::exit(program.run());
          },
          testing::ExitedWithCode(fault.exitCode), "");
      EXPECT_EQ(box.list(), list);
      // Shows both a lost file and one left over. After "list rename" this means that no finished
      // script may remain either, or the mailbox would act on requests whose marks were not
      // changed.
      EXPECT_EQ(filesIn(box.dir.path()), before);
      program.check(box);
    }
}
