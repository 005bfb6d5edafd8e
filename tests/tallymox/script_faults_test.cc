// A fault while tallymox writes its import script: the mailbox finds either
// the earlier script or none, never a half-written one, and no scratch file
// is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/env.h"
#include "tallymox/tallymox.h"
#include "tests/support/temp_dir.h"
#include "tests/tallymox/user_record_builder.h"

namespace {

// Fails reads from, writes into or renames onto a path holding a given text.
class FailingEnv : public Env {
 public:
  std::string failReadsFrom, failWritesTo, failRenamesTo;
  int error = 0;

  int open(const std::string& path, OpenMode mode) override {
    int fd = Env::open(path, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  long read(int fd, char* buffer, std::size_t count) override {
    if (matches(paths_[fd], failReadsFrom)) return -error;
    return Env::read(fd, buffer, count);
  }
  long write(int fd, const char* buffer, std::size_t count) override {
    if (matches(paths_[fd], failWritesTo)) return -error;
    return Env::write(fd, buffer, count);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (matches(to, failRenamesTo)) return -error;
    return Env::rename(from, to);
  }

 private:
  static bool matches(const std::string& path, const std::string& text) {
    return !text.empty() && path.find(text) != std::string::npos;
  }
  std::map<int, std::string> paths_;
};

std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ScriptFaultsDeathTest, FaultLeavesTheEarlierScriptAndNoScratchFile) {
  struct Case {
    const char* what;
    std::vector<std::string> parameters;
    std::string reads, writes, renames;
    int error;
  };
  const Case cases[] = {
      {"personal, script write", {"dl1abc", "-f"}, "", ".$TM", "", ENOSPC},
      {"personal, script rename", {"dl1abc", "-f"}, "", "", ".IMP", EIO},
      {"MyBBS, database read during the scan", {"b", "dl1abc", "-f"}, "users.zub", "", "", EIO},
      {"MyBBS, script write", {"b", "dl1abc", "-f"}, "", ".$TM", "", ENOSPC},
      {"MyBBS sorted, script rename", {"b", "dl1abc", "-fs"}, "", "", ".IMP", EIO},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("tallymox.cfg", "sysop=DL1SYS\r\nsavename=ALLE\r\nsavepfad=" + dir.file("out") + "\r\n");
    dir.write("users.zub", userRecord("DL1ABC", "DL1ABC") + userRecord("DL2ABC", "DL1ABC"));
    dir.makeDirectory("out");
    dir.write("out/DL1ABC.IMP", "earlier script\r\n");
    EXPECT_EXIT(
        {
          if (chdir(dir.path().c_str()) != 0) std::exit(100);
          FailingEnv failing;
          failing.failReadsFrom = c.reads;
          failing.failWritesTo = c.writes;
          failing.failRenamesTo = c.renames;
          failing.error = c.error;
          setEnv(&failing);
          std::exit(runTallymox(c.parameters) + 101);
        },
        testing::ExitedWithCode(c.error), "")
        << c.what;
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"DL1ABC.IMP"}) << c.what;
    EXPECT_EQ(dir.read("out/DL1ABC.IMP"), "earlier script\r\n") << c.what;
  }
}

TEST(ScriptFaultsDeathTest, WholeScriptReplacesTheEarlierOneAndLeavesNoScratchFile) {
  for (const std::vector<std::string>& parameters :
       {std::vector<std::string>{"dl1abc", "-f"}, std::vector<std::string>{"b", "dl1abc", "-f"}}) {
    TempDir dir;
    dir.write("tallymox.cfg", "sysop=DL1SYS\r\nsavepfad=" + dir.file("out") + "\r\n");
    dir.write("users.zub", userRecord("DL1ABC", "DL1ABC"));
    dir.makeDirectory("out");
    dir.write("out/DL1ABC.IMP", "earlier script\r\n");
    EXPECT_EXIT(
        {
          if (chdir(dir.path().c_str()) != 0) std::exit(100);
          std::exit(runTallymox(parameters));
        },
        testing::ExitedWithCode(0), "")
        << parameters[0];
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"DL1ABC.IMP"}) << parameters[0];
    EXPECT_TRUE(dir.read("out/DL1ABC.IMP").ends_with("\r\nNNNN\r\nimpdel DL1ABC.imp\r\n")) << parameters[0];
  }
}

}  // namespace
