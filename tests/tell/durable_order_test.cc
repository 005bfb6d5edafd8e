// The order in which the tell tools force files and directories to disk
// and rename them into place: after a power cut at any moment the script
// is there whenever the marks of the new list are, and the lines of
// tell.dat are sent once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "common/env.h"
#include "common/standard_output.h"
#include "tell/harkback.h"
#include "tell/harkmail.h"
#include "tests/tell/mailbox_tree.h"

namespace {

// Records every forcing to disk and every rename, by file name.
class Recording : public Env {
 public:
  std::vector<std::string> steps;

  // sync is given only a descriptor, so the path is kept at each successful open; a reused number
  // takes the path of its latest open.
  int open(const std::string& path, OpenMode mode) override {
    int fd = Env::open(path, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int sync(int fd) override {
    steps.push_back("force " + name(paths_[fd]));
    return Env::sync(fd);
  }
  // The directory keeps its whole path, since "." and info/info/t must be told apart; files are
  // cut to their last part.
  int syncDirectory(const std::string& path) override {
    steps.push_back("force directory " + path);
    return Env::syncDirectory(path);
  }
  int rename(const std::string& from, const std::string& to) override {
    steps.push_back("rename " + name(from) + " " + name(to));
    return Env::rename(from, to);
  }
  int remove(const std::string& path) override {
    steps.push_back("erase " + name(path));
    return Env::remove(path);
  }

 private:
  static std::string name(const std::string& path) { return std::filesystem::path(path).filename().string(); }
  std::map<int, std::string> paths_;
};

// Runs the tool inside the test process, where the recording can stand in for Env. The ordinary
// Env is back before the recording is destroyed and before standard output is flushed.
std::vector<std::string> recorded(const MailboxTree& box, int (*run)()) {
  EXPECT_EQ(chdir(box.dir.path().c_str()), 0);
  Recording recording;
  setEnv(&recording);
  EXPECT_EQ(run(), 0);
  setEnv(nullptr);
  flushStandardOutput();
  return recording.steps;
}

// The script and the new list are forced under temporary names, then the record list.stp and the
// directory. harkback.imp is renamed and its directory forced before the list is replaced; the
// other way round, a power cut could leave requests marked as taken with no script to carry them
// out. list.stp goes only after both renames are forced.
TEST(DurableOrder, HarkbackForcesTheScriptInPlaceBeforeTheList) {
  MailboxTree box;
  box.writeList({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC")});
  EXPECT_EQ(recorded(box, runHarkback), (std::vector<std::string>{
                                            "force harkback.$$$",
                                            "force list.$$$",
                                            "force list.stp",
                                            "force directory .",
                                            "rename harkback.$$$ harkback.imp",
                                            "force directory .",
                                            "force list.$$$",
                                            "rename list.$$$ list.zub",
                                            "force directory info/info/t",
                                            "erase list.stp",
                                        }));
}

// Because tell.dat is renamed first, lines written into a new tell.dat later are not erased with
// the old ones. The record harkmail.stp goes last, so a run stopped between the two erasures
// leaves a record without input, not input without a record.
TEST(DurableOrder, HarkmailClaimsTellDatAndErasesItOnlyOnceTheScriptIsInPlace) {
  MailboxTree box;
  box.dir.write("tell.dat", "ALLE @ WW one\r\n");
  EXPECT_EQ(recorded(box, runHarkmail), (std::vector<std::string>{
                                            "rename tell.dat tell.wrk",
                                            "force directory .",
                                            "force harkmail.$$$",
                                            "force harkmail.stp",
                                            "force directory .",
                                            "rename harkmail.$$$ harkmail.imp",
                                            "force directory .",
                                            "erase tell.wrk",
                                            "erase harkmail.stp",
                                        }));
}

}  // namespace
