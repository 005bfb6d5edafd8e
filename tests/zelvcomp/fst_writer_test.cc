// Faults while the database is put in place: the old database stays and no
// scratch file is left behind.
#include "tools/zelvcomp/fst_writer.h"

#include <gtest/gtest.h>

#include "common/env.h"
#include "tests/support/temp_dir.h"

namespace {

// Fails each write except those to descriptor 2, which reach the real Env, so a message on
// standard error can still get out while the database cannot be written.
class FullDiskEnv : public Env {
 public:
  long write(int fd, const char* buffer, std::size_t count) override {
    return fd == 2 ? Env::write(fd, buffer, count) : -28;  // ENOSPC
  }
};

// Only the rename fails here; the writes before it go through, so a complete scratch file has to
// be removed again.
class NoRenameEnv : public Env {
 public:
  int rename(const std::string&, const std::string&) override { return -13; }  // EACCES
};

}  // namespace

TEST(ZelvcompWriter, WriteErrorEndsWithItsNumberAndRemovesTheScratchFile) {
  TempDir dir;
  dir.write("Zelvanor.FST", "old");
  // The braces run in a child process, so the Env set there never reaches this one and needs no
  // reset. The files are shared through the disk, which lets the checks below see what the child
  // left. Exit code 28 is the -28 of write with its sign turned.
  EXPECT_EXIT(
      {
        FullDiskEnv full;
        setEnv(&full);
        Diagnostics diagnostics;
        writeDatabaseFile(std::string(100, 'x'), dir.file("Zelvanor.FST"), dir.file("Zelvanor.$$$"), diagnostics);
      },
      testing::ExitedWithCode(28), "");
  EXPECT_EQ(dir.read("Zelvanor.FST"), "old");
  EXPECT_FALSE(dir.exists("Zelvanor.$$$"));
}

TEST(ZelvcompWriter, FailedRenameIsReportedAndRemovesTheScratchFile) {
  TempDir dir;
  dir.write("Zelvanor.FST", "old");
  NoRenameEnv noRename;
  setEnv(&noRename);
  Diagnostics diagnostics;
  bool written = writeDatabaseFile("new", dir.file("Zelvanor.FST"), dir.file("Zelvanor.$$$"), diagnostics);
  // noRename is a local, so the global pointer must let go of it before the test returns.
  setEnv(nullptr);
  EXPECT_FALSE(written);
  EXPECT_EQ(diagnostics.problemCount(), 1);
  EXPECT_EQ(dir.read("Zelvanor.FST"), "old");
  EXPECT_FALSE(dir.exists("Zelvanor.$$$"));
}
