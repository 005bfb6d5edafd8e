// End-to-end runs of zelvanor: the data-directory search, the language
// rules, the options and the load errors, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/language_files.h"
#include "tests/support/station_fixtures.h"
#include "tests/support/zelvanor_runs.h"

namespace {

// Comes before the texts for a missing station, link or language file, which are printed without
// the banner.
const std::string kBell = "\x07";

// A data directory <sub> with station and link files and the languages G and E.
void dataDirectory(const TempDir& dir, const std::string& sub) {
  // A sub that is not empty must end in a slash, since it is put straight before the file names.
  // The slash is cut off to make the directory: "data/" gives "data".
  if (!sub.empty()) dir.makeDirectory(sub.substr(0, sub.size() - 1));
  dir.write(sub + "Zelvanor.STN", "DB0AAA,x,y\r\n");
  dir.write(sub + "Zelvanor.LNK", "DB0AAA,DB0BBB\r\n");
  writeLanguage(dir, "G", sub);
  writeLanguage(dir, "E", sub);
}

TEST(ZelvanorStartup, DataDirectoryFromZelvdataWithoutTrailingSeparator) {
  TempDir dir;
  dataDirectory(dir, "data/");
  dir.write("data/Zelvanor.SPK", "E\r\n");
  // The value has no slash at the end. The help in E shows that the SPK inside data was read, so
  // the program added the separator itself.
  auto run = runZelvanorCopy(dir, {}, {"ZELVDATA=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, bannerBlock() + helpText("E"));
}

TEST(ZelvanorStartup, DataDirectoryCandidatesInOrder) {
  struct Case {
    std::string name;
    // Directories not listed here still get their link, SPK and language files, so the station
    // file alone decides which one is chosen.
    std::vector<std::string> holders;  // directories with a Zelvanor.STN ("" = current)
    std::vector<std::string> environment;
    // The help text is printed in the default language of the chosen directory, so its language
    // tells which directory that was.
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
      // The current directory has the empty name and needs an empty prefix; a bare "/" would point
      // to the root of the file system.
      std::string prefix = sub.empty() ? "" : sub + "/";
      if (!sub.empty()) dir.makeDirectory(sub);
      bool holds = std::find(c.holders.begin(), c.holders.end(), sub) != c.holders.end();
      if (holds) dir.write(prefix + "Zelvanor.STN", "x\r\n");
      dir.write(prefix + "Zelvanor.LNK", "x\r\n");
      writeLanguage(dir, code, prefix);
      dir.write(prefix + "Zelvanor.SPK", code + "\r\n");
    }
    std::vector<std::string> environment;
    for (std::string setting : c.environment) {
      // The @ becomes the temporary directory and a slash, so "SPDIR=@sp\" ends in a backslash,
      // which must be accepted as a separator too. Settings without @, such as "ZELVDATA=/", pass
      // unchanged.
      if (auto at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, dir.path() + "/");
      environment.push_back(setting);
    }
    auto run = runZelvanorCopy(dir, {}, environment);
    EXPECT_EQ(run.exitCode, 0) << c.name;
    EXPECT_EQ(run.output, bannerBlock() + helpText(c.expectedLanguage)) << c.name;
  }
}

TEST(ZelvanorStartup, LinkFileIsOnlyRequiredInTheCurrentDirectory) {
  TempDir dir;
  dir.makeDirectory("data");
  dir.write("data/Zelvanor.STN", "x\r\n");
  writeLanguage(dir, "G", "data/");
  // data has no link file, yet the run succeeds, because the directory was found through ZELVDATA.
  auto run = runZelvanorCopy(dir, {}, {"ZELVDATA=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, bannerBlock() + helpText("G"));

  // Only when no candidate holds the station file does the current
  // directory need the link file as well.
  TempDir here;
  here.makeDirectory("empty");
  here.write("Zelvanor.STN", "x\r\n");
  writeLanguage(here, "G");
  // Both variables name a directory without a station file, which leaves the current directory as
  // the place where one is found.
  run = runZelvanorCopy(here, {}, {"ZELVDATA=" + here.file("empty"), "SPDIR=" + here.file("empty")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, kBell + "Zelvanor.LNK nicht gefunden!\r\n");
}

TEST(ZelvanorStartup, NoStationFileAnywhere) {
  TempDir dir;
  dir.makeDirectory("data");
  writeLanguage(dir, "G");
  // With link and language files in place, the missing station file is the one thing that can end
  // the run, and exit code 1 sets it apart from 2 for the link file and 3 for the languages.
  dir.write("Zelvanor.LNK", "x\r\n");
  auto run = runZelvanorCopy(dir, {"DB0AAA"}, {"ZELVDATA=" + dir.file("data"), "SPDIR=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, kBell + "Zelvanor.STN nicht gefunden!\r\n");
}

TEST(ZelvanorStartup, NoLanguageFile) {
  TempDir dir;
  dir.write("Zelvanor.STN", "x\r\n");
  dir.write("Zelvanor.LNK", "x\r\n");
  // The SPK names G as the default, but that alone is not enough: without a file for any code the
  // run ends with 3, even when only help is asked for.
  dir.write("Zelvanor.SPK", "G\r\n");
  auto run = runZelvanorCopy(dir, {"/?"}, {});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.output, kBell + "Keine Text-Files gefunden!\r\n");
}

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
    // rundat.zub lies in the directory the program is run in, not in the data directory beside the
    // SPK that maps its key.
    if (!c.rundat.empty()) dir.write("rundat.zub", c.rundat);
    auto run = runZelvanorCopy(dir, {}, {"ZELVDATA=" + dir.file("data")});
    EXPECT_EQ(run.output, bannerBlock() + helpText(c.expected)) << c.rundat;
  }
}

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
    writeLanguage(dir, "F", "data/");
    // DL1ABC is tried as DL first and finds E. DX1ABC finds no line for DX, falls back to D and
    // gets F. The order of the two lines does not matter to DL, although D=F comes first.
    dir.write("data/Zelvanor.SPK", "G\r\nD=F\r\nDL=E\r\n");
    auto run = runZelvanorCopy(dir, c.arguments, {"ZELVDATA=" + dir.file("data")});
    EXPECT_EQ(run.exitCode, 0);
    // The callsign only sets the language here: what is printed is the help text, not the answer
    // to a query.
    EXPECT_EQ(run.output, bannerBlock() + helpText(c.expected)) << c.arguments[1];
  }
}

// The mailbox's trailing arguments choose the language before the single
// query runs: here the load (no Zelvanor.FST) answers in E.
TEST(ZelvanorLanguage, TrailingArgumentsThenTheSingleQuery) {
  TempDir dir;
  dataDirectory(dir, "data/");
  dir.write("data/Zelvanor.SPK", "G\r\nDL=E\r\n");
  // DL1ABC is the argument before the last and gives key DL, hence E, while DB0XYZ is the query
  // itself.
  auto run = runZelvanorCopy(dir, {"DB0XYZ", "x", "DL1ABC", "y"}, {"ZELVDATA=" + dir.file("data")});
  EXPECT_EQ(run.exitCode, 0);
  // Messages 1 and 2 report the missing database and 23 closes the answer. All three are in E
  // although the default is G.
  EXPECT_EQ(run.output, bannerBlock() + "\r\nE1\r\nE2\r\n\r\nE23\r\n");
}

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
  // The last line has blanks and a small letter on purpose: the tests compare the whole file, so a
  // rewrite that tidied the other lines would show.
  const std::string spk = "G\r\nE=E\r\nDL = g\r\n";
};

TEST_F(ZelvanorOptions, HelpAndUnknownOptions) {
  auto help = run({"/?"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, bannerBlock() + helpText("G"));
  // An unknown option is not an error: it prints the banner alone and ends with 0. "/st" shows
  // that /stat may not be shortened this far.
  for (const char* option : {"/XYZ", "/", "/st"}) {
    auto unknown = run({option});
    EXPECT_EQ(unknown.exitCode, 0) << option;
    EXPECT_EQ(unknown.output, bannerBlock()) << option;
  }
}

TEST_F(ZelvanorOptions, LanguageListForLAloneAndUnknownKeys) {
  // A missing key, an empty one and one that matches nothing all lead to the list, and a longer
  // word such as "/lang" counts as /L.
  for (const char* option : {"/L", "/lang", "/L:XY", "/L:"}) {
    auto list = run({option});
    EXPECT_EQ(list.exitCode, 0) << option;
    EXPECT_EQ(list.output, bannerBlock() + "G111 E G\r\n\r\n") << option;
  }
  // Listing must not store anything, not even after a key was given.
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), spk);
}

TEST_F(ZelvanorOptions, LanguageWithKeyBecomesTheDefault) {
  auto stored = run({"/l:e"});
  EXPECT_EQ(stored.exitCode, 0);
  // The confirmation, message 112, already comes in the language just chosen.
  EXPECT_EQ(stored.output, bannerBlock() + "E112 E\r\n\r\n");
  // Only the first line, the default, changes from G to E; the mappings keep their order, blanks
  // and case.
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), "E\r\nE=E\r\nDL = g\r\n");
  // A second run is a new process, so the E it shows can only come from the stored file.
  EXPECT_EQ(run({"/?"}).output, bannerBlock() + helpText("E"));
}

// zelvanor as a user who may not write the data directory (an unprivileged
// one when the tests run as root, so that the permissions hold).
ProgramResult runAsUser(const TempDir& dir, const std::vector<std::string>& arguments) {
  runZelvanorCopy(dir, {"--version"}, {});  // places the copy
  ProgramRun run;
  run.program = dir.file("prog/zelvanor");
  run.arguments = arguments;
  // With TZ fixed, times in the program's messages do not depend on the zone of the machine.
  run.environment = {"ZELVDATA=" + dir.file("data"), "TZ=UTC"};
  run.directory = dir.path();
  // Root is not held back by permission bits, so the tests that take rights away would see no
  // error without a change of user.
  if (geteuid() == 0) run.userId = 65534;
  // The other user must be able to pass through the temporary directory to reach the program and
  // the data.
  chmod(dir.path().c_str(), 0755);
  return runProgram(run);
}

std::string withDirectory(std::string text, const TempDir& dir) {
  // Replaces every @, not just the first, because one error line can name the directory several
  // times.
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir.path());
  return text;
}

TEST_F(ZelvanorOptions, LanguageThatCannotBeStoredSaysWhyAndKeepsTheAnswer) {
  // The directory can still be read and searched, so the query works; what fails is creating
  // Zelvanor.TMP in it.
  chmod(dir.file("data").c_str(), 0555);
  auto shown = runAsUser(dir, {"/l:e"});
  // Restored before the checks, since the last run below has to store the language and the
  // directory must be removable afterwards.
  chmod(dir.file("data").c_str(), 0755);
  EXPECT_EQ(shown.exitCode, 0);
  // The failure is reported on standard error alone; the user gets the same answer and exit code
  // as after a successful change.
  EXPECT_EQ(shown.output, bannerBlock() + "E112 E\r\n\r\n");
  EXPECT_EQ(shown.errors, withDirectory("zelvanor: @/data/Zelvanor.SPK: language E not stored as the default: "
                                        "@/data/Zelvanor.TMP cannot be created: Permission denied\n",
                                        dir));
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), spk);
  EXPECT_EQ(run({"/l:e"}).errors, "");
}

TEST_F(ZelvanorOptions, LanguageOptionWithFourArguments) {
  auto shown = run({"/L:G", "x", "DL1ABC", "y"});
  // With four arguments the option still shows its answer but ends with 3, where "/l:e" alone ends
  // with 0.
  EXPECT_EQ(shown.exitCode, 3);
  EXPECT_EQ(shown.output, bannerBlock() + "G112 G\r\n\r\n");
  EXPECT_EQ(dir.read("data/Zelvanor.SPK"), spk);
}

TEST_F(ZelvanorOptions, StatisticsEndsWithExitCodeZero) {
  auto stat = run({"/stat"});
  EXPECT_EQ(stat.exitCode, 0);
  // Only the banner at the start is compared; the figures after it are left open.
  EXPECT_EQ(stat.output.substr(0, bannerBlock().size()), bannerBlock());
}

// Queries that load the database: a callsign without a line in Zelvanor.STN
// ends with message 47 after a good load, or with the reason of a bad one.
class ZelvanorLoad : public ::testing::Test {
 protected:
  void SetUp() override { dataDirectory(dir, "data/"); }
  ProgramResult query(const std::string& text = "DB0XYZ") {
    return runZelvanorCopy(dir, {text}, {"ZELVDATA=" + dir.file("data")});
  }
  TempDir dir;
};

TEST_F(ZelvanorLoad, GoodLoadThenClosingMessage) {
  writeDatabase(dir, fstBytes({station("DB0AAA")}, {}), "data/");
  auto run = query();
  EXPECT_EQ(run.exitCode, 0);
  // Message 47 without a reason before it shows that the database was accepted and the callsign
  // then looked up.
  EXPECT_EQ(run.output, bannerBlock() + "G47\r\n\r\n");
}

// "YYYY-MM-DD HH:MM:SS" of a file's modification time, in UTC.
std::string modifiedAt(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  std::tm utc{};
  // UTC matches the TZ=UTC given to the program, so both sides print a file's time the same way.
  gmtime_r(&status.st_mtime, &utc);
  char shown[32];
  std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &utc);
  return shown;
}

TEST_F(ZelvanorLoad, EachLoadErrorWithItsTextAndItsCause) {
  // Message 23 closes every failed load, whatever the reason before it.
  const std::string end = "\r\nG23\r\n";
  // The counts are tested one past their limits, 5001 stations and 10001 links. In the last case
  // the header promises 2 stations and 1 link, but the file ends after the stations.
  struct Case {
    std::string name;
    std::string fst;  // empty: no Zelvanor.FST
    bool sourcesNewer;
    std::string text;
    std::string cause;  // after "zelvanor: @/data/Zelvanor.FST"; "" for the out-of-date line
  } cases[] = {
      {"missing", "", false, "\r\nG1\r\nG2\r\n", ": No such file or directory"},
      {"not newer", fstBytes({station("DB0AAA")}, {}), true, "\r\nG4\r\nG5\r\n", ""},
      {"too many stations", fstBytes(5001, 0, {}, {}), false, "\r\nG9\r\nG10 5000 end\r\nG11 5000 end\r\n",
       ": 5001 stations and 0 links, more than the 5000 stations and 10000 links it may hold"},
      {"too many links", fstBytes(0, 10001, {}, {}), false, "\r\nG9\r\nG10 5000 end\r\nG11 5000 end\r\n",
       ": 0 stations and 10001 links, more than the 5000 stations and 10000 links it may hold"},
      {"short header", std::string("\x01", 1), false, "\r\nG17\r\nG18\r\n",
       ": shorter than the 4 bytes of its counts"},
      {"negative station count", fstBytes(-1, 0, {}, {}), false, "\r\nG17\r\nG18\r\n",
       ": counts of -1 stations and 0 links below zero"},
      {"negative link count", fstBytes(0, -5, {}, {}), false, "\r\nG17\r\nG18\r\n",
       ": counts of 0 stations and -5 links below zero"},
      {"shorter than its counts", fstBytes(2, 1, {station("DB0AAA"), station("DB0BBB")}, {}), false,
       "\r\nG17\r\nG18\r\n", ": shorter than its counts of 2 stations and 1 links say"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own directory instead of the fixture's, so no database from another case
    // is found.
    TempDir fresh;
    dataDirectory(fresh, "data/");
    if (!c.fst.empty()) writeDatabase(fresh, c.fst, "data/");
    // An equal time already counts as out of date: the database has to be newer than its sources,
    // not just as new.
    if (c.sourcesNewer) fresh.age("data/Zelvanor.FST", 10);  // same stamp as the sources
    auto run = runZelvanorCopy(fresh, {"DB0XYZ"}, {"ZELVDATA=" + fresh.file("data"), "TZ=UTC"});
    // A database that cannot be loaded is an answer, not a failed run, so the exit code stays 0.
    // Users read the reason in the output, and the exact cause goes to standard error.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, bannerBlock() + c.text + end);
    std::string cause = c.cause;
    if (cause.empty()) {
      // This line holds the files' times, which are known only once the files exist, so it is put
      // together here and not in the table. Its @ signs are filled in below with the others.
      cause = " of " + modifiedAt(fresh.file("data/Zelvanor.FST")) + " is not newer than @/data/Zelvanor.STN of " +
              modifiedAt(fresh.file("data/Zelvanor.STN")) + " and @/data/Zelvanor.LNK of " +
              modifiedAt(fresh.file("data/Zelvanor.LNK")) + " (in 2-second steps); compile the lists with zelvcomp";
    }
    EXPECT_EQ(run.errors, withDirectory("zelvanor: @/data/Zelvanor.FST" + cause + "\n", fresh));
  }
}

TEST_F(ZelvanorLoad, UnreadableDatabaseNamesItsCause) {
  writeDatabase(dir, fstBytes({station("DB0AAA")}, {}), "data/");
  // The file is there but cannot be opened, which gives message 7 and not the 1 and 2 of a missing
  // one.
  chmod(dir.file("data/Zelvanor.FST").c_str(), 0);
  auto run = runAsUser(dir, {"DB0XYZ"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, bannerBlock() + "\r\nG7\r\n\r\nG23\r\n");
  EXPECT_EQ(run.errors, withDirectory("zelvanor: @/data/Zelvanor.FST: Permission denied\n", dir));
}

// Only the source that is newer is named.
TEST_F(ZelvanorLoad, OutOfDateNamesTheNewerSourceOnly) {
  writeDatabase(dir, fstBytes({station("DB0AAA")}, {}), "data/");
  dir.age("data/Zelvanor.FST", 10);
  // The link file is moved back further than the database and so is older than it. The station
  // file stays level with the database and is the one source that must be named.
  dir.age("data/Zelvanor.LNK", 20);
  auto run = runZelvanorCopy(dir, {"DB0XYZ"}, {"ZELVDATA=" + dir.file("data"), "TZ=UTC"});
  // The output is the same as when both sources are newer; the difference shows on standard error.
  EXPECT_EQ(run.output, bannerBlock() + "\r\nG4\r\nG5\r\n\r\nG23\r\n");
  EXPECT_EQ(run.errors, withDirectory("zelvanor: @/data/Zelvanor.FST of " + modifiedAt(dir.file("data/Zelvanor.FST")) +
                                          " is not newer than @/data/Zelvanor.STN of " +
                                          modifiedAt(dir.file("data/Zelvanor.STN")) +
                                          " (in 2-second steps); compile the lists with zelvcomp\n",
                                      dir));
}

}  // namespace
