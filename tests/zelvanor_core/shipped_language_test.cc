// The language files shipped with the programs (PREFIX/share/zelvanor for a
// program in PREFIX/bin) stand in for those the data directory lacks; the
// data directory's own file of a code always wins, end to end.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/language_files.h"
#include "tests/support/zelvanor_runs.h"

namespace {

class ShippedLanguages : public testing::Test {
 protected:
  void SetUp() override {
    dir.makeDirectory("data");
    dir.write("data/Zelvanor.STN", "DB0AAA,x,y\r\n");
    dir.write("data/Zelvanor.LNK", "DB0AAA,DB0BBB\r\n");
    dir.write("data/Zelvanor.SPK", "E\r\nF=F\r\n");
    dir.makeDirectory("usr");
    dir.makeDirectory("usr/share");
    dir.makeDirectory("usr/share/zelvanor");
    writeLanguage(dir, "E", "usr/share/zelvanor/");
    writeLanguage(dir, "G", "usr/share/zelvanor/");
  }
  // The program as installed in <dir>/usr/bin, or as a copy elsewhere.
  ProgramResult run(const std::vector<std::string>& arguments, const std::string& programSub = "usr/bin") {
    return runZelvanorCopy(dir, arguments, {"ZELVDATA=" + dir.file("data")}, "", programSub);
  }
  TempDir dir;
};

TEST_F(ShippedLanguages, TakenWhenTheDataDirectoryHasNone) {
  auto help = run({"/?"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, bannerBlock() + helpText("E"));
  // A code of the data directory's own comes first in the list, each code once.
  dir.write("data/Zelvanor.F", languageFile("F", 237));
  dir.write("data/Zelvanor.e", languageFile("E", 237));
  auto list = run({"/L"});
  EXPECT_EQ(list.output, bannerBlock() + "E111 E F G\r\n\r\n");
  EXPECT_EQ(run({"x", "y", "F5ABC", "z"}).output.find("F"), bannerBlock().size());
}

TEST_F(ShippedLanguages, TheDataDirectorysOwnFileWins) {
  dir.write("data/Zelvanor.E", languageFile("E", 237, {{66, "Own help line"}}));
  auto help = run({"/?"});
  EXPECT_EQ(help.output.substr(bannerBlock().size(), 15), "Own help line\r\n");
  // Removed again, the shipped one answers with the next message.
  std::remove(dir.file("data/Zelvanor.E").c_str());
  EXPECT_EQ(run({"/?"}).output, bannerBlock() + helpText("E"));
}

TEST_F(ShippedLanguages, NotLookedForBesideAProgramOutsideABinDirectory) {
  auto run2 = run({"/?"}, "usr/lib");
  EXPECT_EQ(run2.exitCode, 3);
  EXPECT_EQ(run2.output, "\x07Keine Text-Files gefunden!\r\n");
}

}  // namespace
