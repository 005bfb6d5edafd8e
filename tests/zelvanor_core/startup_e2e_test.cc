// End-to-end runs of zelvanor: the data-directory search, the language
// rules, the options and the load errors, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/language_files.h"
#include "tests/support/station_fixtures.h"
#include "tests/support/zelvanor_runs.h"

namespace {

// Start-up failures print this byte and their text in place of the banner.
const std::string kBell = "\x07";

// A data directory <sub> with station and link files and the languages G and E.
void dataDirectory(const TempDir& dir, const std::string& sub) {
  // A non-empty sub ends in a slash because it is put directly before file names. The slash is cut
  // off to create the directory, so "data/" makes "data".
  if (!sub.empty()) dir.makeDirectory(sub.substr(0, sub.size() - 1));
  dir.write(sub + "Zelvanor.STN", "DB0AAA,x,y\r\n");
  dir.write(sub + "Zelvanor.LNK", "DB0AAA,DB0BBB\r\n");
  writeLanguage(dir, "G", sub);
  writeLanguage(dir, "E", sub);
}

// Both language files are present, so help in E shows that the SPK in this directory was read and
// the missing separator was supplied.
TEST(ZelvanorStartup, DataDirectoryFromZelvdataWithoutTrailingSeparator) {
  TempDir dir;
  dataDirectory(dir, "data/");
  dir.write("data/Zelvanor.SPK", "E\r\n");
  auto run = runZelvanorCopy(dir, {}, {"ZELVDATA=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, bannerBlock() + helpText("E"));
}

// Each directory has its own default language, so the language of the help tells which one was
// chosen. A candidate without Zelvanor.STN is passed over: with ZELVDATA on zd and the station
// file only in sp and prog, SPDIR wins and F appears.
TEST(ZelvanorStartup, DataDirectoryCandidatesInOrder) {
  struct Case {
    std::string name;
    std::vector<std::string> holders;  // directories with a Zelvanor.STN ("" = current)
    // An @ stands for the temporary directory, whose path is not known until the case runs.
    std::vector<std::string> environment;
    std::string expectedLanguage;  // each holder has a different default language
  };
  // Holders: "" -> G, zd -> E, sp -> F, prog -> I.
  const Case cases[] = {
      {"ZELVDATA first", {"", "zd", "sp", "prog"}, {"ZELVDATA=@zd/", "SPDIR=@sp"}, "E"},
      {"SPDIR when ZELVDATA lacks the station file", {"sp", "prog"}, {"ZELVDATA=@zd", "SPDIR=@sp\\"}, "F"},
      {"unset ZELVDATA tries the current directory", {"", "sp"}, {"SPDIR=@sp"}, "G"},
      {"lone separator is the current directory", {"", "zd"}, {"ZELVDATA=/"}, "G"},
      {"lone backslash, then SPDIR", {"sp"}, {"ZELVDATA=\\", "SPDIR=@sp"}, "F"},
      {"program directory", {"prog"}, {}, "I"},
      {"current directory last", {""}, {"ZELVDATA=@zd", "SPDIR=@sp"}, "G"},
  };
  const std::pair<std::string, std::string> languageOf[] = {{"", "G"}, {"zd", "E"}, {"sp", "F"}, {"prog", "I"}};
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [sub, code] : languageOf) {
      std::string prefix = sub.empty() ? "" : sub + "/";
      if (!sub.empty()) dir.makeDirectory(sub);
      bool holds = std::find(c.holders.begin(), c.holders.end(), sub) != c.holders.end();
      if (holds) dir.write(prefix + "Zelvanor.STN", "x\r\n");
      // Link, language and SPK files go into every directory, holder or not, so that the station
      // file alone decides.
      dir.write(prefix + "Zelvanor.LNK", "x\r\n");
      writeLanguage(dir, code, prefix);
      dir.write(prefix + "Zelvanor.SPK", code + "\r\n");
    }
    std::vector<std::string> environment;
    for (std::string setting : c.environment) {
      // "ZELVDATA=@zd/" becomes the full path of zd with its slash kept. Settings without an @,
      // such as the lone separators, pass unchanged.
      if (auto at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, dir.path() + "/");
      environment.push_back(setting);
    }
    auto run = runZelvanorCopy(dir, {}, environment);
    EXPECT_EQ(run.exitCode, 0) << c.name;
    EXPECT_EQ(run.output, bannerBlock() + helpText(c.expectedLanguage)) << c.name;
  }
}

// The first run succeeds with no link file at all, because the directory named by ZELVDATA holds
// the station file.
TEST(ZelvanorStartup, LinkFileIsOnlyRequiredInTheCurrentDirectory) {
  TempDir dir;
  dir.makeDirectory("data");
  dir.write("data/Zelvanor.STN", "x\r\n");
  writeLanguage(dir, "G", "data/");
  auto run = runZelvanorCopy(dir, {}, {"ZELVDATA=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, bannerBlock() + helpText("G"));

  // Only when no candidate holds the station file does the current
  // directory need the link file as well.
  TempDir here;
  here.makeDirectory("empty");
  here.write("Zelvanor.STN", "x\r\n");
  writeLanguage(here, "G");
  // Both variables name an existing but empty directory, so the search falls back to the current
  // one. There the station file is found but the link file is not, which gives exit code 2.
  run = runZelvanorCopy(here, {}, {"ZELVDATA=" + here.file("empty"), "SPDIR=" + here.file("empty")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, kBell + "Zelvanor.LNK nicht gefunden!\r\n");
}

// Link and language files are present, so only the station file can be the cause. Exit code 1
// comes before the query in the argument is looked at.
TEST(ZelvanorStartup, NoStationFileAnywhere) {
  TempDir dir;
  dir.makeDirectory("data");
  writeLanguage(dir, "G");
  dir.write("Zelvanor.LNK", "x\r\n");
  auto run = runZelvanorCopy(dir, {"DB0AAA"}, {"ZELVDATA=" + dir.file("data"), "SPDIR=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, kBell + "Zelvanor.STN nicht gefunden!\r\n");
}

// A default named in the SPK does not help without its language file. Even a request for help ends
// with exit code 3.
TEST(ZelvanorStartup, NoLanguageFile) {
  TempDir dir;
  dir.write("Zelvanor.STN", "x\r\n");
  dir.write("Zelvanor.LNK", "x\r\n");
  dir.write("Zelvanor.SPK", "G\r\n");
  auto run = runZelvanorCopy(dir, {"/?"}, {});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.output, kBell + "Keine Text-Files gefunden!\r\n");
}

// The keyword is accepted in either case but needs a blank after it. Blanks inside the value are
// dropped, so "D L" becomes the key DL, which the SPK maps to E.
TEST(ZelvanorLanguage, StartUpLanguageFromRundat) {
  struct Case {
    std::string rundat;  // empty: no rundat.zub
    std::string expected;
  } cases[] = {
      {"", "G"},
      {"CALL DB0XYZ\r\nlanguage E\r\n", "E"},
      {"LANGUAGE   D L\r\n", "E"},           // "DL" through Zelvanor.SPK
      {"X\r\nLANGUAGES\r\n", "G"},           // no blank: "LANGUAGES" names nothing
      {"NAME x\r\n", "G"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dataDirectory(dir, "data/");
    dir.write("data/Zelvanor.SPK", "G\r\nDL=E\r\n");
    // This file goes into the current directory, not into the data directory named by ZELVDATA.
    if (!c.rundat.empty()) dir.write("rundat.zub", c.rundat);
    auto run = runZelvanorCopy(dir, {}, {"ZELVDATA=" + dir.file("data")});
    EXPECT_EQ(run.output, bannerBlock() + helpText(c.expected)) << c.rundat;
  }
}

// The language key is the first two letters of argument n-1, or of argument n if n-1 is too short.
// With x, DL1ABC, y the key is DL and gives E. DX has no line in the SPK, so D alone is tried and
// gives F. With four arguments, n-2 must be short as well: "ab" is too long, and G stays.
TEST(ZelvanorLanguage, TrailingArgumentRule) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{"x", "DL1ABC", "y"}, "E"},         // key DL
      {{"x", "y", "DL1ABC"}, "E"},         // argument n-1 too short: argument n
      {{"x", "DX1ABC", "y"}, "F"},         // DX matches nothing: D alone
      {{"x", "ab", "DL1ABC", "y"}, "G"},   // argument n-2 is long: the start-up language stays
  };
  for (const Case& c : cases) {
    TempDir dir;
    dataDirectory(dir, "data/");
    // The shared helper writes only G and E, while the mapping D=F needs a third file.
    writeLanguage(dir, "F", "data/");
    dir.write("data/Zelvanor.SPK", "G\r\nD=F\r\nDL=E\r\n");
    auto run = runZelvanorCopy(dir, c.arguments, {"ZELVDATA=" + dir.file("data")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, bannerBlock() + helpText(c.expected)) << c.arguments[1];
  }
}

// The mailbox's trailing arguments choose the language before the single
// query runs: here the load (no Zelvanor.FST) answers in E.
TEST(ZelvanorLanguage, TrailingArgumentsThenTheSingleQuery) {
  TempDir dir;
  dataDirectory(dir, "data/");
  dir.write("data/Zelvanor.SPK", "G\r\nDL=E\r\n");
  auto run = runZelvanorCopy(dir, {"DB0XYZ", "x", "DL1ABC", "y"}, {"ZELVDATA=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 0);
  // Messages 1 and 2 report the missing database and 23 closes the run, all in E although the
  // SPK's default is G.
  EXPECT_EQ(run.output, bannerBlock() + "\r\nE1\r\nE2\r\n\r\nE23\r\n");
}

// Runs the program with one data directory per test, so an SPK changed by one run is what the next
// run in the same test reads.
class ZelvanorOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDirectory(dir, "data/");
    dir.write("data/Zelvanor.SPK", spk);
  }
  ProgramResult run(const std::vector<std::string>& arguments) {
    return runZelvanorCopy(dir, arguments, {"ZELVDATA=" + dir.file("data")});
  }
  TempDir dir;
  // Kept as a member so that tests can compare the file with it afterwards. The blanks and the
  // lower-case g would reveal a rewrite that tidies lines it should leave alone.
  const std::string spk = "G\r\nE=E\r\nDL = g\r\n";
};

// Unknown options are not an error: they print the banner alone and exit with 0. "/st" counts as
// unknown, so /stat may not be shortened that far.
TEST_F(ZelvanorOptions, HelpAndUnknownOptions) {
  auto help = run({"/?"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, bannerBlock() + helpText("G"));
  for (const char* option : {"/XYZ", "/", "/st"}) {
    auto unknown = run({option});
    EXPECT_EQ(unknown.exitCode, 0) << option;
    EXPECT_EQ(unknown.output, bannerBlock()) << option;
  }
}

// Message 111 introduces the list of codes. An empty key and one that matches nothing, as in
// "/L:XY", end in the same list and must leave the stored default untouched.
TEST_F(ZelvanorOptions, LanguageListForLAloneAndUnknownKeys) {
  for (const char* option : {"/L", "/lang", "/L:XY", "/L:"}) {
    auto list = run({option});
    EXPECT_EQ(list.exitCode, 0) << option;
    EXPECT_EQ(list.output, bannerBlock() + "G111 E G\r\n\r\n") << option;
  }
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), spk);
}

// The key e matches the line E=E. Message 112 already appears in the new language, only the first
// line of the SPK changes, and the second run proves that the stored default takes effect.
TEST_F(ZelvanorOptions, LanguageWithKeyBecomesTheDefault) {
  auto stored = run({"/l:e"});
  EXPECT_EQ(stored.exitCode, 0);
  EXPECT_EQ(stored.output, bannerBlock() + "E112 E\r\n\r\n");
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), "E\r\nE=E\r\nDL = g\r\n");
  EXPECT_EQ(run({"/?"}).output, bannerBlock() + helpText("E"));
}

// The key in the option decides, not the trailing DL1ABC that would otherwise select a language.
// With four arguments the exit code is 3, where the one-argument form returns 0.
TEST_F(ZelvanorOptions, LanguageOptionWithFourArguments) {
  auto shown = run({"/L:G", "x", "DL1ABC", "y"});
  EXPECT_EQ(shown.exitCode, 3);
  EXPECT_EQ(shown.output, bannerBlock() + "G112 G\r\n\r\n");
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), spk);
}

TEST_F(ZelvanorOptions, StatisticsEndsWithExitCodeZero) {
  auto stat = run({"/stat"});
  EXPECT_EQ(stat.exitCode, 0);
  EXPECT_EQ(stat.output.substr(0, bannerBlock().size()), bannerBlock());
}

// Queries that load the database: a callsign without a line in Zelvanor.STN
// ends with message 47 after a good load, or with the reason of a bad one.
class ZelvanorLoad : public ::testing::Test {
 protected:
  void SetUp() override { dataDirectory(dir, "data/"); }
  // The default callsign differs from DB0AAA, the only one in Zelvanor.STN, so a good load leads
  // to message 47.
  ProgramResult query(const std::string& text = "DB0XYZ") {
    return runZelvanorCopy(dir, {text}, {"ZELVDATA=" + dir.file("data")});
  }
  TempDir dir;
};

TEST_F(ZelvanorLoad, GoodLoadThenClosingMessage) {
  writeDatabase(dir, fstBytes({station("DB0AAA")}, {}), "data/");
  auto run = query();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, bannerBlock() + "G47\r\n\r\n");
}

// The cause selects the messages: 1 and 2 for a missing file, 4 and 5 for an outdated one, 9 to 11
// for counts above the limits, 17 and 18 for damaged contents. The last case promises two stations
// and one link but holds no link. A failed load still exits with 0.
TEST_F(ZelvanorLoad, EachLoadErrorWithItsText) {
  // Message 23 closes every failed load, whatever its cause.
  const std::string end = "\r\nG23\r\n";
  struct Case {
    std::string name;
    std::string fst;  // empty: no Zelvanor.FST
    bool sourcesNewer;
    std::string text;
  } cases[] = {
      {"missing", "", false, "\r\nG1\r\nG2\r\n"},
      {"not newer", fstBytes({station("DB0AAA")}, {}), true, "\r\nG4\r\nG5\r\n"},
      {"too many stations", fstBytes(5001, 0, {}, {}), false, "\r\nG9\r\nG10 5000 end\r\nG11 5000 end\r\n"},
      {"too many links", fstBytes(0, 10001, {}, {}), false, "\r\nG9\r\nG10 5000 end\r\nG11 5000 end\r\n"},
      {"short header", std::string("\x01", 1), false, "\r\nG17\r\nG18\r\n"},
      {"negative station count", fstBytes(-1, 0, {}, {}), false, "\r\nG17\r\nG18\r\n"},
      {"negative link count", fstBytes(0, -5, {}, {}), false, "\r\nG17\r\nG18\r\n"},
      {"shorter than its counts", fstBytes(2, 1, {station("DB0AAA"), station("DB0BBB")}, {}), false,
       "\r\nG17\r\nG18\r\n"},
  };
  for (const Case& c : cases) {
    // A new directory per case, because a Zelvanor.FST from an earlier case would spoil the one
    // that needs it missing.
    TempDir fresh;
    dataDirectory(fresh, "data/");
    if (!c.fst.empty()) writeDatabase(fresh, c.fst, "data/");
    // Equal stamps already count as not newer, so the database has to be strictly younger than its
    // sources.
    if (c.sourcesNewer) fresh.age("data/Zelvanor.FST", 10);  // same stamp as the sources
    auto run = runZelvanorCopy(fresh, {"DB0XYZ"}, {"ZELVDATA=" + fresh.file("data")});
    EXPECT_EQ(run.exitCode, 0) << c.name;
    EXPECT_EQ(run.output, bannerBlock() + c.text + end) << c.name;
  }
}

}  // namespace
