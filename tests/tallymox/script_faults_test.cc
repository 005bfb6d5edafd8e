// A fault while tallymox writes its import script: the mailbox finds either
// the earlier script or none, never a half-written one, and no scratch file
// is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/standard_output.h"
#include "tallymox/script_file.h"
#include "tallymox/tallymox.h"
#include "tests/support/temp_dir.h"
#include "tests/tallymox/user_record_builder.h"

namespace {

// Fails creates of, reads from, writes into, syncs of or renames onto a
// path holding a given text.
class FailingEnv : public Env {
 public:
  // Each is a piece of text looked for in the path; left empty, it fails nothing.
  std::string failCreatesOf, failReadsFrom, failWritesTo, failSyncsOf, failRenamesTo;
  // A positive errno. The overrides return it negated, which is how Env reports a failure.
  int error = 0;

  int open(const std::string& path, OpenMode mode) override {
    // Only creating a file can be refused here. Opening the settings or the database to read them
    // goes through even if the text matches.
    if (mode == OpenMode::fresh && matches(path, failCreatesOf)) return -error;
    int fd = Env::open(path, mode);
    // Later calls bring only the descriptor, so its path is kept here. When a number is used again
    // after a close, the new path replaces the old one.
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  long read(int fd, char* buffer, std::size_t count) override {
    if (matches(paths_[fd], failReadsFrom)) return -error;
    return Env::read(fd, buffer, count);
  }
  long write(int fd, const char* buffer, std::size_t count) override {
    // A descriptor not opened through this object has an empty path here, which matches no text,
    // so its writes are passed on.
    if (matches(paths_[fd], failWritesTo)) return -error;
    return Env::write(fd, buffer, count);
  }
  int sync(int fd) override {
    if (matches(paths_[fd], failSyncsOf)) return -error;
    return Env::sync(fd);
  }
  int rename(const std::string& from, const std::string& to) override {
    // Tests the target, not the source: ".IMP" stops the step that would replace the earlier
    // script.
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
  // directory_iterator promises no order, and the result is compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Each case runs tallymox in a child process, because the run changes the working directory,
// standard output and the Env and then ends the process. The parent afterwards looks at the files
// left behind. The exit code has to be the errno that was put in.
TEST(ScriptFaultsDeathTest, FaultLeavesTheEarlierScriptAndNoScratchFile) {
  struct Case {
    const char* what;
    std::vector<std::string> parameters;
    // Texts for the five fields of FailingEnv, in the same order; each case fills just one.
    std::string creates, reads, writes, syncs, renames;
    int error;
    std::string consoleEnd;  // how the console's text ends
  };
  // The ends of the console text also show when a fault strikes. A MyBBS count fails to create its
  // script before printing a total, but a write fault comes after "counted 2 user", since the
  // lines are held back until the script is finished. A failed database read leaves "Searching "
  // without any message, and only the exit code tells of it.
  const Case cases[] = {
      {"personal, read-only file system", {"dl1abc", "-f"}, ".$TM", "", "", "", "", EROFS,
       "error: script {out}/DL1ABC.$TM cannot be created: Read-only file system\r\n"},
      {"MyBBS, no permission", {"b", "dl1abc", "-f"}, ".$TM", "", "", "", "", EACCES,
       "Searching \r\nerror: script {out}/DL1ABC.$TM cannot be created: Permission denied\r\n"},
      {"personal, script write", {"dl1abc", "-f"}, "", "", ".$TM", "", "", ENOSPC,
       "error: script {out}/DL1ABC.$TM cannot be written: No space left on device\r\n"},
      {"personal, script forced to disk", {"dl1abc", "-f"}, "", "", "", ".$TM", "", EIO,
       "error: script {out}/DL1ABC.$TM cannot be forced to disk: Input/output error\r\n"},
      {"personal, script rename", {"dl1abc", "-f"}, "", "", "", "", ".IMP", EIO,
       "error: script {out}/DL1ABC.$TM cannot be renamed to {out}/DL1ABC.IMP: Input/output error\r\n"},
      {"MyBBS, database read during the scan", {"b", "dl1abc", "-f"}, "", "users.zub", "", "", "", EIO, "Searching "},
      {"MyBBS, script write", {"b", "dl1abc", "-f"}, "", "", ".$TM", "", "", ENOSPC,
       "counted 2 user at DL1ABC\r\nerror: script {out}/DL1ABC.$TM cannot be written: No space left on device\r\n"},
      {"MyBBS sorted, script rename", {"b", "dl1abc", "-fs"}, "", "", "", "", ".IMP", EIO,
       "error: script {out}/DL1ABC.$TM cannot be renamed to {out}/DL1ABC.IMP: Input/output error\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // savepfad is the full path here, so the messages show that path; {out} stands for it in the
    // table.
    dir.write("tallymox.cfg", "sysop=DL1SYS\r\nsavename=ALLE\r\nsavepfad=" + dir.file("out") + "\r\n");
    // DL1ABC is both a user and the mailbox of both users, so personal and MyBBS runs aim at the
    // same DL1ABC.IMP.
    dir.write("users.zub", userRecord("DL1ABC", "DL1ABC") + userRecord("DL2ABC", "DL1ABC"));
    dir.makeDirectory("out");
    dir.write("out/DL1ABC.IMP", "earlier script\r\n");
    EXPECT_EXIT(
        {
          if (chdir(dir.path().c_str()) != 0) std::exit(100);
          int console = ::open("console", O_WRONLY | O_CREAT | O_TRUNC, 0644);
          if (console < 0 || dup2(console, 1) != 1) std::exit(100);
          FailingEnv failing;
          failing.failCreatesOf = c.creates;
          failing.failReadsFrom = c.reads;
          failing.failWritesTo = c.writes;
          failing.failSyncsOf = c.syncs;
          failing.failRenamesTo = c.renames;
          failing.error = c.error;
          setEnv(&failing);
          exitProgram(runTallymox(c.parameters));
        },
        testing::ExitedWithCode(c.error), "")
        << c.what;
    EXPECT_EQ(filesIn(dir.file("out")), std::vector<std::string>{"DL1ABC.IMP"}) << c.what;
    EXPECT_EQ(dir.read("out/DL1ABC.IMP"), "earlier script\r\n") << c.what;
    std::string expected = c.consoleEnd;
    // 5 is the length of "{out}"; the rename messages hold it twice.
    for (std::size_t at; (at = expected.find("{out}")) != std::string::npos;) expected.replace(at, 5, dir.file("out"));
    std::string console = dir.read("console");
    EXPECT_TRUE(console.ends_with(expected)) << c.what << "\n" << console;
  }
}

// The counterpart without a fault: the same two kinds of run must replace the earlier script. This
// shows that the test above finds the old text because of the fault and not because nothing was
// ever written.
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

// Records the order of the steps on files.
class StepEnv : public Env {
 public:
  // Opening is not recorded, so the list stays empty after create.
  std::vector<std::string> steps;
  long write(int fd, const char* buffer, std::size_t count) override {
    steps.push_back("write");
    return Env::write(fd, buffer, count);
  }
  int sync(int fd) override {
    steps.push_back("sync");
    return Env::sync(fd);
  }
  int close(int fd) override {
    steps.push_back("close");
    return Env::close(fd);
  }
  int rename(const std::string& from, const std::string& to) override {
    steps.push_back("rename");
    return Env::rename(from, to);
  }
  int syncDirectory(const std::string& path) override {
    steps.push_back("syncDirectory " + path);
    // The step is recorded even when it is made to fail; the real directory is then not synced.
    return directoryError != 0 ? -directoryError : Env::syncDirectory(path);
  }
  int directoryError = 0;
};

// The order is what protects the mailbox. The data is forced to disk before the rename, so the
// final name never stands for a script whose contents could still be lost. The directory is forced
// last, because the new name itself is stored there.
TEST(ScriptFile, WrittenWholeAndForcedBeforeItIsRenamed) {
  TempDir dir;
  dir.write("DL1ABC.IMP", "earlier script\r\n");
  StepEnv steps;
  setEnv(&steps);
  ScriptFile script;
  ASSERT_EQ(script.create(dir.file("DL1ABC.$TM")), 0);
  script.writeLine("S DL1SYS #1 User DL1ABC");
  script.writeLine("NNNN");
  EXPECT_EQ(steps.steps, std::vector<std::string>{});  // nothing goes out before the last line
  auto failure = script.finish(dir.file("DL1ABC.IMP"));
  // Takes the recorder out of use before the list is compared, and before `steps` goes out of
  // scope.
  setEnv(nullptr);
  EXPECT_FALSE(failure);
  EXPECT_EQ(steps.steps,
            (std::vector<std::string>{"write", "sync", "close", "rename", "syncDirectory " + dir.path()}));
  EXPECT_EQ(dir.read("DL1ABC.IMP"), "S DL1SYS #1 User DL1ABC\r\nNNNN\r\n");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"DL1ABC.IMP"});

  // A directory that cannot be forced is named; the script is in place.
  steps.directoryError = EIO;
  setEnv(&steps);
  // The same ScriptFile can be used for a new script once finish has returned.
  ASSERT_EQ(script.create(dir.file("DL1ABC.$TM")), 0);
  script.writeLine("NNNN");
  failure = script.finish(dir.file("DL1ABC.IMP"));
  setEnv(nullptr);
  ASSERT_TRUE(failure);
  // By now the rename has been done, so the failure tells only that the new name may not last; the
  // file already holds the new text, as the last check shows.
  EXPECT_EQ(failure->what, "directory " + dir.path() + " cannot be forced to disk");
  EXPECT_EQ(failure->error, EIO);
  EXPECT_EQ(dir.read("DL1ABC.IMP"), "NNNN\r\n");
}

}  // namespace
