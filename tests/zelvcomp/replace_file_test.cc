// Putting a file in place: forced before it is renamed, and every failure
// named with its file and reason, the old file kept and no scratch file left.
#include "tools/zelvcomp/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/env.h"
#include "tests/support/temp_dir.h"

namespace {

// Records the steps on files and fails the one chosen.
class StepEnv : public Env {
 public:
  // While this is empty no step fails, and the class only records.
  std::string failing;  // "write", "sync", "close", "rename" or "syncDirectory"
  int error = 0;
  std::vector<std::string> steps;

  // A failing write returns the negated error number, as Env does, and passes nothing on, so the
  // scratch file gets none of the bytes.
  long write(int fd, const char* buffer, std::size_t count) override {
    steps.push_back("write");
    return failing == "write" ? -error : Env::write(fd, buffer, count);
  }
  int sync(int fd) override {
    steps.push_back("sync");
    return failing == "sync" ? -error : Env::sync(fd);
  }
  // The real close runs even when a failure is asked for; only its result is replaced. Otherwise
  // each failing case would leave a descriptor open.
  int close(int fd) override {
    steps.push_back("close");
    int result = Env::close(fd);
    return failing == "close" ? -error : result;
  }
  int rename(const std::string& from, const std::string& to) override {
    steps.push_back("rename");
    return failing == "rename" ? -error : Env::rename(from, to);
  }
  // The path is recorded with the step, so a test can also check that the directory holding the
  // target was the one forced.
  int syncDirectory(const std::string& path) override {
    steps.push_back("syncDirectory " + path);
    return failing == "syncDirectory" ? -error : Env::syncDirectory(path);
  }
};

}  // namespace

TEST(ReplaceFile, ForcedToDiskBeforeTheRename) {
  TempDir dir;
  dir.write("Zelvanor.FST", "old");
  StepEnv steps;
  setEnv(&steps);
  auto failure = replaceFileDurably("new", dir.file("Zelvanor.FST"), dir.file("Zelvanor.$$$"));
  setEnv(nullptr);
  EXPECT_FALSE(failure);
  // The whole list is compared, so an extra, missing or swapped step fails the test. The sync must
  // come before the rename, or a power cut could leave the new name on a file whose bytes never
  // reached the disk. The directory comes last because the rename itself is an entry in it.
  EXPECT_EQ(steps.steps,
            (std::vector<std::string>{"write", "sync", "close", "rename", "syncDirectory " + dir.path()}));
  EXPECT_EQ(dir.read("Zelvanor.FST"), "new");
  EXPECT_FALSE(dir.exists("Zelvanor.$$$"));
}

// The one failure that comes after the rename: the new content is already in place, so a failure
// is returned although the target reads "new", and the directory is named instead of a file.
TEST(ReplaceFile, DirectoryThatCannotBeForcedIsNamed) {
  TempDir dir;
  dir.write("Zelvanor.FST", "old");
  StepEnv steps;
  steps.failing = "syncDirectory";
  steps.error = EIO;
  setEnv(&steps);
  auto failure = replaceFileDurably("new", dir.file("Zelvanor.FST"), dir.file("Zelvanor.$$$"));
  setEnv(nullptr);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, dir.path());
  EXPECT_EQ(failure->reason, "directory cannot be forced to disk: Input/output error; " + dir.file("Zelvanor.FST") +
                                 " is in place, but may not survive a power cut");
  EXPECT_EQ(dir.read("Zelvanor.FST"), "new");
}

TEST(ReplaceFile, EveryFailureIsNamedAndKeepsTheOldFile) {
  struct Case {
    const char* step;
    int error;
    // True where the step works on the scratch file: that file is named and the reason ends with a
    // note on the target. A failed rename names the target itself and has no such note. With
    // ENOSPC on write the full reason is "cannot be written: No space left on device; " followed
    // by the target's path and " is left as it was".
    bool scratchNamed;
    const char* reason;
  };
  const Case cases[] = {
      {"write", ENOSPC, true, "cannot be written: No space left on device; "},
      {"sync", EIO, true, "cannot be forced to disk: Input/output error; "},
      {"close", EDQUOT, true, "cannot be written: Disk quota exceeded; "},
      {"rename", EACCES, false, "cannot be replaced: Permission denied"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("Zelvanor.FST", "old");
    std::string target = dir.file("Zelvanor.FST");
    std::string scratch = dir.file("Zelvanor.$$$");
    StepEnv steps;
    steps.failing = c.step;
    steps.error = c.error;
    setEnv(&steps);
    auto failure = replaceFileDurably(std::string(100, 'x'), target, scratch);
    // Reset before the first ASSERT, which returns from the test when it fails and would leave the
    // global pointer on a destroyed StepEnv.
    setEnv(nullptr);
    ASSERT_TRUE(failure) << c.step;
    EXPECT_EQ(failure->file, c.scratchNamed ? scratch : target);
    EXPECT_EQ(failure->reason, c.reason + std::string(c.scratchNamed ? target + " is left as it was" : ""));
    EXPECT_EQ(dir.read("Zelvanor.FST"), "old") << c.step;
    EXPECT_FALSE(dir.exists("Zelvanor.$$$")) << c.step;
  }
}
