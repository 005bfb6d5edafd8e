// tallymox end to end: console output through a pipe, exit codes and the
// import scripts, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tallymox/banner.h"
#include "tests/support/dos_spelling.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/tallymox/user_record_builder.h"

namespace {

// Starts the output of a run once both tallymox.cfg and users.zub are open. A run that cannot open
// one of them prints its error without the banner.
const std::string kBanner = "\r\n" + std::string(kBannerLine) + "\r\n";

// Gives the date as the script writes it, without leading zeros: 5 March 1995 becomes "5.3.1995".
// tm_mon counts from 0 and tm_year from 1900, hence the two additions.
std::string todayUtc() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return std::to_string(utc.tm_mday) + "." + std::to_string(utc.tm_mon + 1) + "." +
         std::to_string(utc.tm_year + 1900);
}

std::string withDate(std::string text, const std::string& date) {
  // Replaces each placeholder, 7 being the length of "{today}". The search starts over at the
  // front each time and ends because a date never holds the placeholder itself.
  for (std::size_t at; (at = text.find("{today}")) != std::string::npos;) text.replace(at, 7, date);
  return text;
}

// Ends each text with CR LF, the last one too; an empty text becomes an empty line.
std::string lines(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += t + "\r\n";
  return out;
}

// The mailbox's files in the spelling of the parameter (lower case, DOS
// capitals, mixed); what tallymox left is looked at in any spelling.
class Tallymox : public testing::TestWithParam<Spelling> {
 protected:
  // Two table tests call this again for each case to get the standard settings back after an
  // earlier case replaced or removed them. It therefore has to work with the out directory already
  // there.
  void SetUp() override {
    write("tallymox.cfg", "# settings\r\nsysop=DL1SYS\r\nsavepfad=out\r\nsavename=ALLE\r\nlifetime=30\r\n");
    makeDirectory("out");
  }

  // Goes over the whole relative path, so a directory and the file in it both take the spelling
  // under test. Files a test lays down go through here; files tallymox may have made are looked up
  // with read and exists, which ignore case.
  std::string name(std::string_view lower) const { return spelled(lower, GetParam()); }
  std::string file(std::string_view lower) const { return dir.file(name(lower)); }
  void write(std::string_view lower, std::string_view bytes) const { dir.write(name(lower), bytes); }
  void makeDirectory(std::string_view lower) const { dir.makeDirectory(name(lower)); }
  std::string read(std::string_view anySpelling) const { return readIgnoringCase(dir.path(), anySpelling); }
  bool exists(std::string_view anySpelling) const { return !findIgnoringCase(dir.path(), anySpelling).empty(); }

  // Notes the date before and after the program runs, for expectDated to use. TZ=UTC0 makes the
  // program's own day the same as the one todayUtc computes.
  ProgramResult run(const std::vector<std::string>& arguments, const std::string& stdoutPath = "") {
    dateBefore = todayUtc();
    ProgramResult result =
        runProgram({"tallymox", arguments, {"TZ=UTC0", "LANG=C.UTF-8"}, dir.path(), "", stdoutPath});
    dateAfter = todayUtc();
    return result;
  }

  // Compares with `expected` whose "{today}" is the date of the run (UTC).
  void expectDated(const std::string& actual, const std::string& expected) {
    // A run that crosses midnight may have taken either date: one begun on 31.12. just before
    // midnight may write 31.12. or 1.1. The first date is tried silently, and only a mismatch with
    // the second is reported.
    if (actual == withDate(expected, dateBefore)) return;
    EXPECT_EQ(actual, withDate(expected, dateAfter));
  }

  TempDir dir;
  std::string dateBefore, dateAfter;
};

// The user behind kReport. The values cover the special cases of the report: a name with a byte
// above 0x7F that must pass through unchanged, a mailbox with region parts, a negative count, the
// largest 32-bit number and a time of 0.
TestUser fullUser() {
  TestUser t;
  t.call = "DL1ABC";
  t.name = "J\x81rgen";
  t.myBbs = "DB0ABC.#BAY.DEU.EU";
  t.prompt = "%c de DB0ABC>";
  t.speak = "DL";
  t.password = "geheim";
  t.alterReject = "*.rej";
  t.loginCommand = "l";
  t.helpLevel = 2;
  t.lines = 24;
  t.noPurge = 1;
  t.lastBoxLogin = 951842096;
  t.lastDirNews = 0;
  t.lastQuit = 794412059;
  t.mailSent = 3;
  t.mailGot = -4;
  t.mailRead = 123456;
  t.logins = 2147483647;
  t.myBbsOk = 1;
  t.myBbsTime = 1677643200;
  t.readable = 5;
  t.filler = 0xEE;
  return t;
}

// What tallymox prints for fullUser(). The mailbox is cut at its first dot, a time of 0 shows as
// "---", and the password is never shown, only that one is set. Times stand four hours behind UTC:
// 1677643200 is 04:00 UTC on 1 March 2023 and shows as 00:00.
const std::string kReport = lines({
    " Call:          DL1ABC",
    " Name:          J\x81rgen",
    "",
    " MyBBS:         DB0ABC",
    " MybbsOk:       1",
    " Mybbs-Time:    01.03.2023  00:00",
    "",
    " Logins:        2147483647",
    " MailSent:      3",
    " MailGot:       -4",
    " MailRead:      123456",
    "",
    " LastBoxLogin:  29.02.2000  12:34",
    " LastDirNews:   ---",
    " LastQuit:      05.03.1995  10:00",
    "",
    " Prompt:        %c de DB0ABC>",
    " Speak:         DL",
    " Password:      (set)",
    " Readable:      5",
    " NoPurge:       1",
    " Helplevel:     2",
    " Lines:         24",
    " Login-Command: l",
    " Alter Reject:  *.rej",
});

// Two near misses come before the right record: a shorter call and the same call stored in small
// letters. The argument is raised to capitals before the search, so "dl1abc" finds DL1ABC. The
// script says "#1" although the settings have lifetime=30; that value goes only into the script of
// a MyBBS count.
TEST_P(Tallymox, PersonalQueryShowsTheLastRecordAndPostsItToTheSysop) {
  write("users.zub", userRecord("DL1AB", "DB0ABC") + userRecord("dl1abc", "DB0ABC") + fullUser().record());
  ProgramResult r = run({"dl1abc", "-f"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "Searching \r\n\r\n" + kReport);
  expectDated(read("out/DL1ABC.IMP"),
              "S DL1SYS #1 User DL1ABC  ({today})\r\n\r\n" + kReport + "\r\nNNNN\r\nimpdel DL1ABC.imp\r\n");
}

// The search prints one star for each full thousand records, so 2501 records give two. The five
// bytes of "stray" after the last record change nothing.
TEST_P(Tallymox, PersonalQueryWithoutTheSwitchWritesNoScript) {
  std::string many;
  for (int i = 0; i < 2500; ++i) many += userRecord("X" + std::to_string(i), "DB0ABC");
  write("users.zub", many + fullUser().record() + "stray");
  ProgramResult r = run({"DL1ABC", "-p"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "Searching **\r\n\r\n" + kReport);
  EXPECT_FALSE(exists("out/DL1ABC.IMP"));
}

TEST_P(Tallymox, UserNotFound) {
  // A call stored in small letters is never found; nor is a longer call.
  write("users.zub", userRecord("dl1abc", "DB0ABC") + userRecord("DL1ABCD", "DB0ABC"));
  // Both spellings of the argument search for DL1ABC, and neither stored call equals it. Not
  // finding a user still counts as success, and -f leaves no script behind.
  for (const char* call : {"dl1abc", "DL1ABC"}) {
    ProgramResult r = run({call, "-f"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, kBanner + "Searching \r\n\r\nDL1ABC not found.\r\n");
  }
  EXPECT_FALSE(exists("out/DL1ABC.IMP"));
}

// The exit code is the errno of the fault: 2 for a missing directory, 20 when savepfad names a
// file. A personal query has printed its report by then, while a MyBBS count stops without its
// "counted" line. The switch also works without its dash, as the first run shows.
TEST_P(Tallymox, ScriptThatCannotBeCreatedEndsWithItsErrorAfterTheReport) {
  write("users.zub", fullUser().record());
  write("tallymox.cfg", "sysop=DL1SYS\r\nsavepfad=missing\r\n");
  ProgramResult r = run({"dl1abc", "f"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.output, kBanner + "Searching \r\n\r\n" + kReport + "error: savedirectory not found.\r\n");
  EXPECT_EQ(r.errors, "tallymox: missing: No such file or directory\n");

  r = run({"b", "db0abc", "-f"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.output, kBanner + "Searching \r\nerror: savedirectory not found.\r\n");

  // The setting is in small letters, yet standard error shows the file in the spelling found on
  // disk. That is why the expected text goes through name().
  write("tallymox.cfg", "savepfad=users.zub\r\n");
  r = run({"b", "db0abc", "-f"});
  EXPECT_EQ(r.exitCode, 20);
  EXPECT_EQ(r.output, kBanner + "Searching \r\nerror: savedirectory not found.\r\n");
  EXPECT_EQ(r.errors, "tallymox: " + name("users.zub") + ": Not a directory\n");
}

TEST_P(Tallymox, ScriptThatCannotBeWrittenNamesTheFileAndTheReason) {
  // As root nothing is read-only to the program; a directory in the way is
  // the fault of the real file system (the others, a full disk among them,
  // are put under it through the file layer in script_faults_test.cc).
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    // Runs after the case's directory and earlier script are in place, so that it can put its
    // obstacle over them.
    std::function<void()> fault;
    int exitCode;
    std::string outputEnd;
  };
  // The names as tallymox shows them: the spelling found, else its own.
  const std::string scratchShown = name("out/") + "DL1ABC.$TM";
  const Case cases[] = {
      {"scratch file is a directory", {"dl1abc", "-f"}, [this] { makeDirectory("out/DL1ABC.$TM"); }, 21,
       kReport + "error: script " + name("out/DL1ABC.$TM") + " cannot be created: Is a directory\r\n"},
      {"script is a directory", {"dl1abc", "-f"},
       [this] {
         // The loop has just written an earlier script under this name, and a directory cannot be
         // made while that file is there.
         std::filesystem::remove(file("out/DL1ABC.IMP"));
         makeDirectory("out/DL1ABC.IMP");
       },
       21,
       kReport + "error: script " + scratchShown + " cannot be renamed to " + name("out/DL1ABC.IMP") +
           ": Is a directory\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("users.zub", fullUser().record());
    // Clears what the case before left, among it directories standing where this case needs files.
    std::filesystem::remove_all(file("out"));
    makeDirectory("out");
    write("out/DL1ABC.IMP", "earlier script\r\n");
    c.fault();
    ProgramResult r = run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(r.output.ends_with(c.outputEnd)) << r.output;
    // Unlike a missing save directory, these faults are told on the console alone, with path and
    // reason in one line.
    EXPECT_EQ(r.errors, "");
    // Only the case that turned the script itself into a directory has no earlier text to compare.
    if (!std::filesystem::is_directory(file("out/DL1ABC.IMP"))) {
      EXPECT_EQ(read("out/DL1ABC.IMP"), "earlier script\r\n");
    }
    // A scratch file tallymox made is gone.
    std::error_code ignored;
    // With the error_code a missing file is answered as not_found and does not throw. A directory
    // is accepted because the first case put one there itself.
    auto scratch = std::filesystem::symlink_status(file("out/DL1ABC.$TM"), ignored).type();
    EXPECT_TRUE(scratch == std::filesystem::file_type::not_found || scratch == std::filesystem::file_type::directory);
  }
}

// The users exist, so the search succeeds and only the script's name stands in the way. out/sub is
// made on purpose: a plain join of savepfad and SUB/AB would give a path that can be created, and
// ../AB would land beside users.zub. Both are answered like a missing save directory, with exit
// code 2.
TEST_P(Tallymox, CallThatWouldMakeAPathWritesNoScriptOutsideTheDirectory) {
  makeDirectory("out/sub");
  write("users.zub", userRecord("../AB", "X") + userRecord("SUB/AB", "X"));
  for (const char* call : {"../ab", "sub/ab"}) {
    ProgramResult r = run({call, "-f"});
    EXPECT_EQ(r.exitCode, 2) << call;
    EXPECT_NE(r.output.find("error: savedirectory not found.\r\n"), std::string::npos) << call;
  }
  EXPECT_FALSE(exists("AB.IMP"));
  EXPECT_FALSE(exists("out/sub/AB.IMP"));
}

// Only a key that starts in the first column in small letters counts, and the last such line wins,
// so the address is " DL1SYS". Its leading blank is kept, which gives the two blanks after "S". A
// backslash at the end of savepfad does no harm: the script still lands in out.
TEST_P(Tallymox, SettingsKeysAreCaseSensitiveAndValuesKeepTheirBlanks) {
  write("tallymox.cfg",
            "#sysop=COMMENT\r\nsysop=FIRST\r\nSysop=CAPITAL\r\nsysop= DL1SYS\r\n savepfad=wrong\r\nsavepfad=out\\\r\n");
  write("users.zub", fullUser().record());
  ProgramResult r = run({"dl1abc", "-f"});
  EXPECT_EQ(r.exitCode, 0);
  std::string script = read("out/DL1ABC.IMP");
  expectDated(script.substr(0, script.find("\r\n")), "S  DL1SYS #1 User DL1ABC  ({today})");
}

// Twelve users of DB0ABC (one with region parts), calls of 4, 5 and 6
// characters, and users of other mailboxes that begin alike.
std::string mailboxUsers() {
  std::string file;
  const char* calls[] = {"DL9ZZ", "DB1A", "DL1ABC", "OE1XYZ", "DK2AB", "DL1AB", "DA0A", "F6ABC", "DL1A", "ON4AA", "G4ABC", "DL1AA"};
  for (int i = 0; i < 12; ++i) {
    file += userRecord(calls[i], i == 3 ? "DB0ABC.#BAY.DEU.EU" : "DB0ABC");
    // Placed in the middle of the list, these two would spoil the count of 12 if the mailbox were
    // compared by its beginning only, in either direction.
    if (i == 5) file += userRecord("DL7XX", "DB0ABCD") + userRecord("DL8XX", "DB0AB");
  }
  return file;
}

// Each call is filled up to six characters and followed by a blank, and eleven fill a line; the
// twelfth opens a second one. The s switch changes nothing here, since only the script is sorted.
TEST_P(Tallymox, MyBbsCallsOnTheConsoleElevenToALine) {
  write("users.zub", mailboxUsers());
  ProgramResult r = run({"b", "db0abc", "-ps"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "Searching \r\n"
                                "DL9ZZ  DB1A   DL1ABC OE1XYZ DK2AB  DL1AB  DA0A   F6ABC  DL1A   ON4AA  G4ABC  \r\n"
                                "DL1AA  \r\n"
                                "counted 12 user at DB0ABC\r\n");
  EXPECT_FALSE(exists("out/DB0ABC.IMP"));
}

// The script of a MyBBS count: in database order, or sorted with the
// progress marks of a longer database (and a setting without lifetime).
TEST_P(Tallymox, MyBbsScriptsInDatabaseOrderAndSorted) {
  std::string longer = mailboxUsers();
  // The list holds 14 records already, so 990 more make 1004, just enough for a single star.
  for (int i = 0; i < 990; ++i) longer += userRecord("X" + std::to_string(i), "DB0XYZ");
  struct Case {
    const char* what;
    std::string users, settings;
    std::vector<std::string> arguments;
    // What differs between the scripts: the stars after "Searching", the number behind "#", which
    // is left out when the settings have no lifetime, and the lines of calls.
    std::string marks, lifetime, calls;
  } cases[] = {
      {"database order", mailboxUsers(), "", {"b", "DB0ABC", "f"}, "", "30",
       "DL9ZZ  DB1A   DL1ABC OE1XYZ DK2AB  DL1AB  DA0A   F6ABC  DL1A   ON4AA  G4ABC  \r\nDL1AA  \r\n"},
      {"sorted", longer, "savepfad=out\r\nsavename=ALLE\r\n", {"b", "db0abc", "-fs"}, "*", "",
       "DA0A   DB1A   DK2AB  DL1A   DL1AA  DL1AB  DL1ABC DL9ZZ  F6ABC  G4ABC  OE1XYZ \r\nON4AA  \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the standard settings back; a case with settings of its own overwrites them two lines
    // further on.
    SetUp();
    write("users.zub", c.users);
    if (!c.settings.empty()) write("tallymox.cfg", c.settings);
    ProgramResult r = run(c.arguments);
    EXPECT_EQ(r.exitCode, 0);
    // Without the p switch the calls go to the script alone, and the console gets just the total.
    EXPECT_EQ(r.output, kBanner + "Searching " + c.marks + "\r\ncounted 12 user at DB0ABC\r\n");
    // This script is addressed to savename, where the personal one goes to sysop. The line break
    // after the calls gives the empty line before the total.
    expectDated(read("out/DB0ABC.IMP"), "S ALLE #" + c.lifetime + " User-Liste DB0ABC  ({today})\r\n"
                                        "\r\n"
                                        "User mit MYBBS @ DB0ABC  (Stand: {today})\r\n"
                                        "\r\n" + c.calls +
                                        "\r\n"
                                        "12 User mit MYBBS @ DB0ABC\r\n"
                                        "\r\n" + std::string(kBannerLine) + "\r\n"
                                        "NNNN\r\n"
                                        "impdel DB0ABC.imp\r\n");
  }
}

// Eleven calls fill their line exactly, and the break of the full line does not stand in for the
// closing one. Three line breaks therefore follow DL9AA, which makes two empty lines where a
// partly filled line has one. DL10AA sorts before DL1AA because the order goes by characters, and
// "0" comes before "A".
TEST_P(Tallymox, MyBbsElevenSortedCallsCloseTheirLineBeforeTheEmptyOne) {
  std::string file;
  for (int i = 10; i >= 0; --i) file += userRecord("DL" + std::to_string(i) + "AA", "DB0ABC");
  write("users.zub", file);
  ProgramResult r = run({"b", "db0abc", "-sf"});
  EXPECT_EQ(r.exitCode, 0);
  std::string script = read("out/DB0ABC.IMP");
  EXPECT_NE(script.find("\r\n\r\nDL0AA  DL10AA DL1AA  DL2AA  DL3AA  DL4AA  DL5AA  DL6AA  DL7AA  DL8AA  DL9AA  \r\n"
                        "\r\n\r\n11 User mit MYBBS @ DB0ABC\r\n"),
            std::string::npos)
      << script;
}

TEST_P(Tallymox, MyBbsSortedListKeepsMoreThanTwoThousandCalls) {
  std::string file;
  // The calls are stored from D12499 down to D10000. All have six characters, so sorting them as
  // text also puts them in the order of their numbers.
  for (int i = 2499; i >= 0; --i) file += userRecord("D" + std::to_string(10000 + i), "DB0ABC");
  write("users.zub", file);
  ProgramResult r = run({"b", "db0abc", "-fs"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "Searching **\r\ncounted 2500 user at DB0ABC\r\n");
  std::string script = read("out/DB0ABC.IMP");
  std::string expectedList;
  // Every eleventh call, at i = 10, 21 and so on, ends its line. 2500 calls fill 227 lines and
  // leave three for the last, which the first line break below closes.
  for (int i = 0; i < 2500; ++i) expectedList += "D" + std::to_string(10000 + i) + " " + (i % 11 == 10 ? "\r\n" : "");
  expectedList += "\r\n\r\n2500 User mit MYBBS @ DB0ABC\r\n";
  EXPECT_NE(script.find("\r\n\r\n" + expectedList), std::string::npos);
}

TEST_P(Tallymox, MyBbsLineOfCallsNeverReadsAsTheEndOfTheMessage) {
  // A lone call "NNNN" on a line would end the body early and have the
  // mailbox carry out the lines after it.
  write("users.zub", userRecord("NNNN", "DB0ABC") + userRecord("nnnn", "DB0XYZ"));
  // Checks the list in database order and the sorted one. Each has to put ">" before the call,
  // which moves NNNN out of the first column.
  for (const char* switches : {"-f", "-fs"}) {
    ASSERT_EQ(run({"b", "db0abc", switches}).exitCode, 0);
    std::string script = read("out/DB0ABC.IMP");
    EXPECT_NE(script.find(")\r\n\r\n>NNNN   \r\n\r\n1 User mit MYBBS @ DB0ABC\r\n"), std::string::npos)
        << switches << "\n" << script;
  }
  // Small letters are quoted as well, so the check for NNNN does not depend on case.
  ASSERT_EQ(run({"b", "DB0XYZ", "-pf"}).exitCode, 0);
  EXPECT_NE(read("out/DB0XYZ.IMP").find("\r\n>nnnn   \r\n"), std::string::npos);
}

// The small p and f inside "db0pfs" are taken as switches: the call is printed and a script
// written though none was asked for. The other tests name db0abc, which has none of the three
// letters, so there only the real switches count.
TEST_P(Tallymox, MailboxCallInSmallLettersActsAsSwitches) {
  write("users.zub", userRecord("DL1ABC", "DB0PFS") + userRecord("DB0PFS", "DB0ABC"));
  ProgramResult r = run({"b", "db0pfs"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "Searching \r\nDL1ABC \r\ncounted 1 user at DB0PFS\r\n");
  EXPECT_TRUE(exists("out/DB0PFS.IMP"));
}

// An empty database is no error: each kind of query runs to its end and reports nothing found or a
// count of 0.
TEST_P(Tallymox, EmptyDatabase) {
  write("users.zub", "");
  ProgramResult r = run({"b", "db0abc"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "Searching \r\ncounted 0 user at DB0ABC\r\n");
  r = run({"c"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "counting entries in log \r\n\r\nCounted 0 users in log.\r\n");
  r = run({"dl1abc"});
  EXPECT_EQ(r.output, kBanner + "Searching \r\n\r\nDL1ABC not found.\r\n");
}

TEST_P(Tallymox, EntryCountOfAThousandRecordsAndStrayBytes) {
  std::string file;
  for (int i = 0; i < 1000; ++i) file += userRecord("C" + std::to_string(i), "B");
  // The 100 extra bytes are too few for a record and are not counted. The star shows that the mark
  // comes with the thousandth record itself, not with the one after it.
  write("users.zub", file + std::string(100, '\x01'));
  ProgramResult r = run({"c", "-pfs"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kBanner + "counting entries in log *\r\n\r\nCounted 1000 users in log.\r\n");
}

TEST_P(Tallymox, SyntaxHelp) {
  write("users.zub", "");
  const std::string help =
      "Syntax:   TALLYMOX [<parameter>] <call/box> [-<schalter>]\r\n"
      "\r\n"
      "          Parameter: ohne : Persoenliche Daten von <Call>\r\n"
      "                     b    : Zaehlen der Mybbs-Eintraege von <Box>\r\n"
      "                     c    : Zaehlen der Eintraege in USERS.ZUB\r\n"
      "\r\n"
      "          Schalter : ohne : Zaehlen der Mybbs-Eintraege und Aus-\r\n"
      "                            gabe der Summe auf dem Bildschirm.\r\n"
      "                     p    : Ausgabe der einzelnen Calls auf dem \r\n"
      "                            Bildschirm\r\n"
      "                     f    : Ausgabe der Calls und der Summe in \r\n"
      "                            File <box>.IMP zum importieren in BBS\r\n"
      "                     s    : Ausgabe in File wird sortiert.\r\n"
      "                            (Nur bei Parameter 'b' moeglich!)\r\n"
      "                     Es koennen mehrere Schalter gleichzeitig an-\r\n"
      "                     gegeben werden, ohne Leerzeichen dazwischen.\r\n";
  // No argument, a call of three characters, one of seven, and the parameters b and c as capitals,
  // which are not recognised. All of them end with exit code 0.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"abc"}, {"abcdefg"}, {"B", "db0abc"}, {"C"}}) {
    ProgramResult r = run(arguments);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, kBanner + help) << (arguments.empty() ? "" : arguments[0]);
  }
}

TEST_P(Tallymox, FilesThatCannotBeOpenedEndWithTheirErrorNumberAndName) {
  // The console keeps its own text; the cause goes to standard error.
  struct Case {
    const char* file;
    bool directory;  // a directory in place of the file, else none at all
    int exitCode;
    std::string output, errors;
  };
  // A directory in place of a file gives exit code 13, although the reason on standard error reads
  // "Is a directory". The message for tallymox.cfg has no line break at its end.
  const Case cases[] = {
      {"users.zub", false, 2, "error opening users.zub\r\n", "tallymox: users.zub: No such file or directory\n"},
      {"users.zub", true, 13, "error opening users.zub\r\n", "tallymox: users.zub: Is a directory\n"},
      {"tallymox.cfg", false, 2, "error: tallymox.cfg not found",
       "tallymox: tallymox.cfg: No such file or directory\n"},
      {"tallymox.cfg", true, 13, "error: tallymox.cfg not found", "tallymox: tallymox.cfg: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    SetUp();
    write("users.zub", "");
    std::filesystem::remove(file(c.file));
    if (c.directory) makeDirectory(c.file);
    ProgramResult r = run({"c"});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output, c.output);
    std::string errors = c.errors;
    // A file that is missing is named in tallymox's own small letters, but a directory that was
    // found is named as it is spelled on disk.
    if (c.directory) errors.replace(errors.find(c.file), std::string_view(c.file).size(), name(c.file));
    EXPECT_EQ(r.errors, errors);
    // Takes away the directory made for this case; otherwise the next SetUp or write could not
    // create a file of that name.
    std::filesystem::remove_all(file(c.file));
  }
}

}  // namespace

// Runs each test above once for each spelling in kSpellings.
INSTANTIATE_TEST_SUITE_P(Spellings, Tallymox, kSpellings, spellingName);
