/*
 * Tests how DOS names are resolved on a disk that tells capitals from small letters, and the
 * helpers for finding, dating, renaming and erasing files. The tests that create files each do so
 * in a TempDir of their own, so none sees what another left.
 */
#include "common/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

TEST(HostPath, BackslashesAndCaseInsensitiveComponents) {
  TempDir dir;
  dir.write("box/info/t/list.zub", "x");
  std::string upper = dir.path() + "\\BOX\\INFO\\T\\LIST.ZUB";
  EXPECT_EQ(hostPath(upper), dir.path() + "/box/info/t/list.zub");
  EXPECT_TRUE(isNormalFile(upper));
  // A missing last component keeps its spelling (the name a new file gets).
  EXPECT_EQ(hostPath(dir.path() + "/BOX/Info/LIST.$$$"), dir.path() + "/box/info/LIST.$$$");
}

TEST(HostPath, ExactMatchWinsOverCaseVariant) {
  TempDir dir;
  dir.write("Data", "a");
  dir.write("DATA", "b");
  EXPECT_EQ(hostPath(dir.path() + "/DATA"), dir.path() + "/DATA");
  // Capitals sort before small letters, so DATA comes before Data.
  EXPECT_EQ(hostPath(dir.path() + "/data"), dir.path() + "/DATA");  // lowest name of the variants
}

TEST(DirectoryPrefix, AddsSlashOnlyWhenNeeded) {
  EXPECT_EQ(directoryPrefix("/var/box"), "/var/box/");
  EXPECT_EQ(directoryPrefix("C:\\DATA\\"), "C:\\DATA\\");
  // A slash added here would turn the working directory into the root.
  EXPECT_EQ(directoryPrefix(""), "");
}

TEST(NormalFile, RegularFilesOnly) {
  TempDir dir;
  dir.write("file", "x");
  dir.makeDirectory("sub");
  EXPECT_TRUE(isNormalFile(dir.file("FILE")));
  EXPECT_FALSE(isNormalFile(dir.file("sub")));
  EXPECT_FALSE(isNormalFile(dir.file("missing")));
  EXPECT_FALSE(isNormalFile("/dev/null"));
}

TEST(FindFiles, LanguagePatternSortedByUpperCasedName) {
  TempDir dir;
  for (const char* name : {"zelvanor.e", "Zelvanor.G", "Zelvanor.STN", "Zelvanor.SPK", "ZELVANOR.DE",
                           "Zelvanor.", "Zelvanor", "Other.G"})
    dir.write(name, "x");
  dir.makeDirectory("Zelvanor.D");
  // Plain byte order would put zelvanor.e last; upper-cased, DE, E and G follow each other.
  std::vector<std::string> expected{"ZELVANOR.DE", "zelvanor.e", "Zelvanor.G"};
  EXPECT_EQ(findFiles(dir.path() + "\\Zelvanor.??"), expected);
}

TEST(TimeStamp, EvenSecondsAndNormalFilesOnly) {
  TempDir dir;
  dir.write("a", "x");
  dir.age("a", 3);
  auto stamp = fileTimeStamp(dir.file("a"));
  ASSERT_TRUE(stamp.has_value());
  // DOS time stamps count in steps of two seconds.
  EXPECT_EQ(*stamp % 2, 0);
  EXPECT_FALSE(fileTimeStamp(dir.path()).has_value());
  EXPECT_FALSE(fileTimeStamp(dir.file("none")).has_value());
}

TEST(RenameAndErase, ReportErrno) {
  TempDir dir;
  dir.write("list.$$$", "new");
  dir.write("LIST.ZUB", "old");
  EXPECT_EQ(renameFile(dir.file("list.$$$"), dir.file("list.zub")), 0);
  EXPECT_EQ(dir.read("LIST.ZUB"), "new");  // replaced the existing spelling
  EXPECT_FALSE(dir.exists("list.$$$"));
  // 2 is ENOENT, and also the DOS code for a file not found.
  EXPECT_EQ(eraseFile(dir.file("nothing")), 2);
}

TEST(HostPath, SeesFilesThatAppearAfterALookup) {
  TempDir dir;
  dir.makeDirectory("box");
  EXPECT_EQ(hostPath(dir.path() + "/BOX/LIST.ZUB"), dir.path() + "/box/LIST.ZUB");  // not there yet
  dir.write("box/list.zub", "x");  // another program creates it
  // An answer remembered from the first look-up would still give LIST.ZUB here.
  EXPECT_EQ(hostPath(dir.path() + "/BOX/LIST.ZUB"), dir.path() + "/box/list.zub");
  std::filesystem::remove(dir.file("box/list.zub"));
  dir.write("box/List.Zub", "y");
  EXPECT_EQ(hostPath(dir.path() + "/BOX/LIST.ZUB"), dir.path() + "/box/List.Zub");
}
