// zelvlive end to end: the sample network against fixture tables, the JSON
// document against its schema, the exit codes and the inputs it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/zelvlive/heard_records.h"

namespace {

constexpr std::int64_t kDay = 86400;

// Writes a time as the report prints it, to the minute, with the seconds cut off and not rounded.
// gmtime_r keeps the time zone of the test machine out of the comparison.
std::string utc(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}

// The sample network compiled into `dir`.
void sampleNetwork(const TempDir& dir) {
  for (const char* name : {"Zelvanor.STN", "Zelvanor.LNK"})
    dir.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
  ProgramResult r = runProgram({"zelvcomp", {dir.path()}, {}, dir.path(), "", "", -1});
  // ASSERT_EQ leaves only this function, which has to return void for it; the Fixture constructor
  // that called it still runs on.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
}

// Tables of a node beside DB0QAM. Neighbours: DB0QAU (-0), DK0QMU and
// DB0QIN, which DB0QAM has no link to, and DB0QXX-15 of quality 0.
const char* const kNeighbours =
    "addr  callsign  dev  qual lock count failed digipeaters\n"
    "00001 DB0QAU-0  ax0   200    0     5      0\n"
    "00002 DK0QMU    ax1   255    1     3      0\n"
    "00003 DB0QIN    ax0   120    0     1      0 DB0QDA\n"
    "00004 DB0QXX-15 ???     0    0     0      2\n";
// Nodes: the planned DO0QPL, the unknown OE3XQZ-15 (through DK0QMU, the
// route in use), a corrupt callsign, and a last line cut off.
const char* const kNodes =
    "callsign  mnemonic w n qual obs neigh qual obs neigh qual obs neigh\n"
    "DB0QAU    AUG      1 1  200   6 00001\n"
    "DK0QMU    MUCNOD   1 2  255   6 00002  100   5 00001\n"
    "DO0QPL    *        1 1  150   4 00002\n"
    "OE3XQZ-15 WIEN     2 3  100   6 00001  180   5 00002   90   3 00003\n"
    "DB0Q+Z    BAD      1 1   50   6 00001\n"
    "OE9XXX    CUT      1 1  1";

struct Fixture {
  TempDir dir;
  // Taken once, so that the heard times written below and those a test expects agree. The
  // program's own clock is a little later, which does no harm: the ages of 1, 2 and 30 days lie
  // far from the limit of 7.
  std::int64_t now = std::time(nullptr);
  Fixture() {
    sampleNetwork(dir);
    dir.write("proc/nr_neigh", kNeighbours);
    dir.write("proc/nr_nodes", kNodes);
    // DB0QER heard directly, DB0QFS only through a digipeater, DB0QWS
    // directly but a month ago, DB0QLA (no link from DB0QAM) directly, a
    // user the database lacks; a gap and a record cut off.
    std::string heard = heardRecord({"DB0QER", "ax0", 0, now - kDay, now - 9 * kDay, 12}) + heardGap() +
                        heardRecord({"DB0QFS", "ax0", 1, now - kDay, now - 9 * kDay, 3}) +
                        heardRecord({"DB0QWS", "ax1", 0, now - 30 * kDay, now - 90 * kDay, 7}) +
                        heardRecord({"DB0QLA", "ax0", 0, now - 2 * kDay, now - 3 * kDay, 1}) +
                        heardRecord({"DL1USR-7", "ax0", 0, now - kDay, now - kDay, 1}) + heardGap();
    // Cut to 100 bytes, the record ends before its heard times at offset 112. DB0QHP has a link
    // with DB0QAM, and the tests expect that link among the stale ones, so the fragment must not
    // count as heard.
    std::string cut = heardRecord({"DB0QHP", "ax0", 0, now, now, 1});
    dir.write("mheard.dat", heard + cut.substr(0, 100));
  }
  ProgramResult run(std::vector<std::string> extra = {}) const {
    // The callsign goes in with small letters and -0 while the report is expected to say DB0QAM,
    // so each run also checks that they are taken as one.
    std::vector<std::string> arguments{dir.path(), "--call", "db0qam-0", "--proc", dir.file("proc"), "--mheard",
                                       dir.file("mheard.dat")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runProgram({"zelvlive", arguments, {}, dir.path(), "", "", -1});
  }
};

TEST(ZelvliveRun, SampleNetworkAgainstFixtureTables) {
  Fixture f;
  ProgramResult r = f.run();
  // 1 means that the check ran and found something to report, 0 that database and tables agree,
  // and 2 that the command line or an input was refused.
  EXPECT_EQ(r.exitCode, 1) << r.errors;
  EXPECT_EQ(r.errors, "");
  std::string p = f.dir.path();
  // The counts show what is dropped. nr_nodes has six lines under its labels; the corrupt DB0Q+Z
  // is listed apart and the cut-off OE9XXX left out, which makes 4. mheard.dat counts its five
  // whole records, but neither gaps nor fragment. OE3XQZ-15 has 2 as its route in use, so its
  // second triple counts: quality 180 through address 00002, which nr_neigh gives as DK0QMU.
  // DL1USR-7 is a user the database lacks and DB0QXX-15 has quality 0, so neither is a missing
  // link.
  EXPECT_EQ(r.output,
            "zelvlive: DB0QAM against the live tables, heard within 7 days\n"
            "Sources:\n"
            "  nr_neigh  " + p + "/proc/nr_neigh: 4 entries\n"
            "  nr_nodes  " + p + "/proc/nr_nodes: 4 entries\n"
            "  mheard    " + p + "/mheard.dat: 5 entries\n"
            "  routes    not given\n"
            "Stale links (shown in operation, disturbed or testing; neither a neighbour nor heard directly):\n"
            "  DB0QHP    in operation  cost  25  not a neighbour  not heard directly\n"
            "  DB0QFS    in operation  cost  25  not a neighbour  not heard directly\n"
            "  DB0QWS    in operation  cost  30  not a neighbour  last heard " + utc(f.now - 30 * kDay) + "\n"
            "Missing links (a neighbour or heard directly, without a link in the database):\n"
            "  DB0QIN    quality 120  not heard directly\n"
            "  DB0QLA    not a neighbour  last heard " + utc(f.now - 2 * kDay) + "\n"
            "Unknown stations (reachable, not in the database):\n"
            "  OE3XQZ-15 WIEN    via DK0QMU  quality 180  (nr_nodes)\n"
            "Status wrong (shown switched off, being built or planned, but heard or reachable):\n"
            "  station DO0QPL: planned, but reachable\n"
            "Corrupt entries in the tables (not matched):\n"
            "  nr_nodes line 6: corrupt callsign \"DB0Q+Z\"\n"
            "Confirmed links:\n"
            "  DB0QAU    in operation  cost  15  quality 200  not heard directly\n"
            "  DK0QMU    in operation  cost   3  quality 255  not heard directly\n"
            "  DB0QER    in operation  cost  20  not a neighbour  last heard " + utc(f.now - kDay) + "\n"
            "Summary: 3 stale, 2 missing, 1 unknown, 1 status wrong, 1 corrupt; 3 confirmed\n");
}

// The document validated against the shipped schema, and what it names.
ProgramResult checkedJson(const std::string& document) {
  return runProgram({"/usr/bin/python3",
                     {sourcePath("tests/zelvlive/check_json.py"), sourcePath("docs/zelvlive.schema.json")},
                     {},
                     "",
                     document,
                     "",
                     -1});
}

TEST(ZelvliveRun, TheJsonDocumentNamesWhatTheTextReportNames) {
  Fixture f;
  ProgramResult r = f.run({"--json"});
  EXPECT_EQ(r.exitCode, 1) << r.errors;
  ProgramResult checked = checkedJson(r.output);
  EXPECT_EQ(checked.exitCode, 0) << checked.errors << checked.output;
  // Confirmed links read callsign/cost/quality/heard: DB0QAU/15/200/- costs 15, has quality 200
  // and was not heard directly, while DB0QER/20/None/heard is no neighbour and so has no quality.
  // Unknown stations read callsign/mnemonic/neighbour on the way.
  EXPECT_EQ(checked.output,
            "stale: DB0QHP DB0QFS DB0QWS\n"
            "missing: DB0QIN DB0QLA\n"
            "unknown: OE3XQZ-15/WIEN/DK0QMU\n"
            "status wrong: station DO0QPL planned\n"
            "corrupt: nr_nodes:line 6\n"
            "confirmed: DB0QAU/15/200/- DK0QMU/3/255/- DB0QER/20/None/heard\n"
            "agrees: False\n");
}

// A network of two stations whose one link the tables confirm.
struct SmallNetwork {
  TempDir dir;
  SmallNetwork() {
    dir.write("Zelvanor.STN",
              "DB0AAA,0,9511,0,7,1,144.925,1200,AAA,JN58SE,Nord,\r\n"
              "DB0BBB,0,9511,0,7,1,144.925,1200,BBB,JN58SF,Sued,\r\n");
    // The last field, 40, is the cost that the reports show for DB0BBB.
    dir.write("Zelvanor.LNK", "DB0AAA,DB0BBB,0,0,9511,9600,2,40\r\n");
    ProgramResult r = runProgram({"zelvcomp", {dir.path()}, {}, dir.path(), "", "", -1});
    // EXPECT and not ASSERT, since ASSERT returns from the function and does not compile in a
    // constructor.
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    dir.write("proc/nr_neigh",
              "addr  callsign  dev  qual lock count failed digipeaters\n"
              "00001 DB0BBB    ax0   180    0     1      0\n");
    dir.write("proc/nr_nodes", "callsign  mnemonic w n qual obs neigh qual obs neigh qual obs neigh\n");
  }
  ProgramResult run(std::vector<std::string> extra) const {
    std::vector<std::string> arguments{"--call", "DB0AAA", "--proc", dir.file("proc"), "--mheard",
                                       dir.file("none.dat")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // Started in / with the directory named only in ZELVDATA, so these runs find the station list
    // through that variable, while Fixture passes it as an argument.
    return runProgram({"zelvlive", arguments, {"ZELVDATA=" + dir.path()}, "/", "", "", -1});
  }
};

// Whether /proc/locks has a process waiting for a flock on the inode `inode`.
bool someoneWaitsForTheLockOf(ino_t inode) {
  std::ifstream locks("/proc/locks");
  // A line of /proc/locks names the file as major:minor:inode and a blank, and a process still
  // waiting has -> before the lock type. The colon and the blank fix both ends of the number, so
  // that 12 is not found in 112 or 123.
  const std::string mark = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("-> FLOCK") != std::string::npos && line.find(mark) != std::string::npos) return true;
  return false;
}

// zelvcomp --into holds the data directory's lock exclusively while it
// puts a new set in place: zelvlive waits for it and reads the new set.
TEST(ZelvliveRun, TheCheckWaitsWhileANewSetIsPutInPlace) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see a waiting lock in";
  Fixture f;
  // Taken away before the program starts, so that a zelvlive that did not wait would find no
  // station list and exit with 2 instead of 1.
  ASSERT_EQ(rename(f.dir.file("Zelvanor.FST").c_str(), f.dir.file("Zelvanor.FST.new").c_str()), 0);
  const int held = open(f.dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  // flock works on a directory opened for reading alone. It must be held before the thread starts,
  // or zelvlive might get through first.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  struct stat directory {};
  ASSERT_EQ(fstat(held, &directory), 0);
  ProgramResult r;
  // f.run() returns only when zelvlive has ended, which it should not while the lock is held,
  // hence the thread. It writes r, so r may not be touched here before the join.
  std::thread check([&] { r = f.run(); });
  bool waits = false;
  // Looks every 10 ms and at most 1000 times, about 10 seconds in all, and stops as soon as the
  // waiting process shows up.
  for (int i = 0; i < 1000 && !waits; ++i) {
    waits = someoneWaitsForTheLockOf(directory.st_ino);
    if (!waits) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // EXPECT, because a failure must not leave the test here: the destructor of a thread not yet
  // joined calls std::terminate.
  EXPECT_TRUE(waits) << "zelvlive did not wait for the set lock";
  // The new set in place, as zelvcomp --into leaves it, then the lock given back.
  EXPECT_EQ(rename(f.dir.file("Zelvanor.FST.new").c_str(), f.dir.file("Zelvanor.FST").c_str()), 0);
  // Only after the rename: given back earlier, the lock would let zelvlive look for Zelvanor.FST
  // before it is in place.
  flock(held, LOCK_UN);
  close(held);
  check.join();
  EXPECT_EQ(r.exitCode, 1) << r.errors;
  EXPECT_NE(r.output.find("Summary: 3 stale, 2 missing, 1 unknown, 1 status wrong, 1 corrupt; 3 confirmed\n"),
            std::string::npos)
      << r.output;
}

TEST(ZelvliveRun, AgreementExitsZeroAndAMissingSourceIsNamedOnce) {
  SmallNetwork n;
  ProgramResult r = n.run({});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  // The whole of standard error is compared, so a second mention of the file would fail. A missing
  // heard list is no finding either: the exit code above is still 0.
  EXPECT_EQ(r.errors, "zelvlive: " + n.dir.file("none.dat") + ": does not exist; left out\n");
  EXPECT_NE(r.output.find("Confirmed links:\n  DB0BBB    in operation  cost  40  quality 180  not heard directly\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Summary: 0 stale, 0 missing, 0 unknown, 0 status wrong, 0 corrupt; 1 confirmed\n"),
            std::string::npos);
  ProgramResult json = n.run({"--json"});
  EXPECT_EQ(json.exitCode, 0);
  EXPECT_EQ(checkedJson(json.output).output,
            "stale: \nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/180/-\nagrees: True\n");
}

TEST(ZelvliveRun, ARoutesListingAddsNeighboursAndNodes) {
  SmallNetwork n;
  n.dir.write("ROUTES.txt", "Routes:\n> 1 DB0BBB    200 3!\n  2 DB0CCC-15  90 1\n");
  ProgramResult r = n.run({"--routes", n.dir.file("ROUTES.txt"), "--json"});
  EXPECT_EQ(r.exitCode, 1);
  // DB0BBB now has the listing's quality 200 and not the 180 of nr_neigh. DB0CCC-15 counts both as
  // a neighbour without a link and as a node the database lacks, so it is named twice; the listing
  // gives it no mnemonic and no neighbour on the way, hence None/None.
  EXPECT_EQ(checkedJson(r.output).output,
            "stale: \nmissing: DB0CCC-15\nunknown: DB0CCC-15/None/None\nstatus wrong: \ncorrupt: \n"
            "confirmed: DB0BBB/40/200/-\nagrees: False\n");
}

TEST(ZelvliveRun, HelpAndVersionReadNothing) {
  // Without station list, tables or --call, either run can succeed only by stopping at its option.
  TempDir empty;
  ProgramResult help = runProgram({"zelvlive", {"--help"}, {}, empty.path(), "", "", -1});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: zelvlive [DIR] --call OWNCALL [--days N]")) << help.output;
  ProgramResult version = runProgram({"zelvlive", {"--version"}, {}, empty.path(), "", "", -1});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "zelvlive (zelvanor suite) " SUITE_VERSION "\n");
  EXPECT_EQ(help.errors + version.errors, "");
}

TEST(ZelvliveRun, AFullDiskEndsWithTheErrorNumber) {
  SmallNetwork n;
  // One run for each format: --json, and the text report, for which --days 7 stands because 7 is
  // the default and changes nothing.
  for (const char* format : {"--json", "--days"}) {
    std::vector<std::string> arguments{n.dir.path(), "--call", "DB0AAA", "--proc", n.dir.file("proc"),
                                       "--mheard", n.dir.file("none"), format};
    if (std::string(format) == "--days") arguments.push_back("7");
    ProgramResult r = runProgram({"zelvlive", arguments, {}, n.dir.path(), "", "/dev/full", -1});
    // Writing to /dev/full fails with ENOSPC, which is 28 on Linux; it takes the place of the 0
    // that this agreeing network would give.
    EXPECT_EQ(r.exitCode, 28) << format << r.errors;
  }
}

// Each row: kernel tables beside DB0AAA, whose one link goes to DB0BBB, and
// what the report names.
TEST(ZelvliveRun, KernelTablesRowByRow) {
  const std::string neighbourLabels = "addr  callsign  dev  qual lock count failed digipeaters\n";
  const std::string nodeLabels = "callsign  mnemonic w n qual obs neigh qual obs neigh qual obs neigh\n";
  const std::string bbb = "00001 DB0BBB    ax0   180    0     1      0\n";
  struct Row {
    const char* what;
    std::string neighbours, nodes;
    const char* findings;  // the lines of check_json.py before "agrees"
  } rows[] = {
      {"a * mnemonic", neighbourLabels + bbb, nodeLabels + "DB0XYZ    *        1 1  100   6 00001\n",
       "stale: \nmissing: \nunknown: DB0XYZ/None/DB0BBB\nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/180/-\n"},
      {"three routes, the third in use",
       neighbourLabels + bbb + "00002 DB0CCC    ax0     0    0     1      0\n00003 DB0DDD    ax1    90    0     1      0\n",
       nodeLabels + "DB0XYZ    XYZ      3 3  100   6 00001   90   5 00002   80   4 00003\n",
       "stale: \nmissing: DB0DDD\nunknown: DB0XYZ/XYZ/DB0DDD\nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/180/-\n"},
      {"a ??? device and digipeaters", neighbourLabels + "00001 DB0BBB    ???   180    0     1      0 DB0DIG DL1AB-3\n",
       nodeLabels, "stale: \nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/180/-\n"},
      {"the other header label", "#     callsign  dev  qual lock count failed digipeaters\n" + bbb, "nodes\n",
       "stale: \nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/180/-\n"},
      {"quality 0: a neighbour still, but no missing link",
       neighbourLabels + "00001 DB0BBB    ax0     0    0     1      0\n00002 DB0CCC    ax0     0    0     1      0\n",
       nodeLabels, "stale: \nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/0/-\n"},
      {"SSID -0 is the callsign itself", neighbourLabels + "00001 DB0BBB-0  ax0   180    0     1      0\n", nodeLabels,
       "stale: \nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: DB0BBB/40/180/-\n"},
      {"SSID -15 is another station", neighbourLabels + "00001 DB0BBB-15 ax0   180    0     1      0\n", nodeLabels,
       "stale: DB0BBB\nmissing: DB0BBB-15\nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: \n"},
      {"a corrupt callsign is never matched", neighbourLabels + "00001 DB0BBB-16 ax0   180    0     1      0\n",
       nodeLabels, "stale: DB0BBB\nmissing: \nunknown: \nstatus wrong: \ncorrupt: nr_neigh:line 2\nconfirmed: \n"},
      {"empty tables", neighbourLabels, nodeLabels,
       "stale: DB0BBB\nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: \n"},
      {"a truncated last line", neighbourLabels + "00001 DB0BBB    ax0   180    0     1", nodeLabels,
       "stale: DB0BBB\nmissing: \nunknown: \nstatus wrong: \ncorrupt: \nconfirmed: \n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SmallNetwork n;
    n.dir.write("proc/nr_neigh", row.neighbours);
    n.dir.write("proc/nr_nodes", row.nodes);
    ProgramResult r = n.run({"--json"});
    ProgramResult checked = checkedJson(r.output);
    std::string expected = row.findings;
    // Agreement follows from the expected findings: the first five lists must be empty, while
    // confirmed links have no say. The row with quality 0 thus exits with 0, but the one with
    // empty tables with 1, as DB0BBB is then stale.
    bool agrees = expected.starts_with("stale: \nmissing: \nunknown: \nstatus wrong: \ncorrupt: \n");
    EXPECT_EQ(checked.output, expected + (agrees ? "agrees: True\n" : "agrees: False\n")) << checked.errors;
    EXPECT_EQ(r.exitCode, agrees ? 0 : 1);
  }
}

TEST(ZelvliveRun, WrongCommandLinesAndUnreadableInputsExitTwo) {
  SmallNetwork n;
  // A directory in the table's place can be opened but not read, and that holds for root too, whom
  // a missing read permission would not stop.
  n.dir.makeDirectory("proc2/nr_neigh");
  const std::string p = n.dir.path();
  // Messages that end in "see zelvlive --help" are about the command line, the others about
  // inputs. DB0ZZZ is a well-formed callsign, so it can be refused only once the station list is
  // read.
  struct Case {
    std::vector<std::string> arguments;
    std::string lastError;  // the last line on standard error
  } cases[] = {
      {{"--days", "3"}, "--call OWNCALL is missing; see zelvlive --help"},
      {{"--call", "DB0+X"}, "\"DB0+X\" is not a callsign; see zelvlive --help"},
      {{"--call", "DB0AAA", "--days", "0"}, "--days takes a number of days from 1 to 3650, not \"0\"; see zelvlive --help"},
      {{"--call", "DB0AAA", "--days"}, "--days needs a value; see zelvlive --help"},
      {{"--call", "DB0AAA", "--map"}, "unknown option --map; see zelvlive --help"},
      {{"--call", "DB0AAA", "a", "b"}, "more than one directory: a and b; see zelvlive --help"},
      {{"--call", "DB0ZZZ", p}, "DB0ZZZ is not a station of " + p + "/Zelvanor.FST"},
      {{"--call", "DB0AAA", p + "/proc"}, p + "/proc/Zelvanor.FST: does not exist (compile the station list with zelvcomp)"},
      {{"--call", "DB0AAA", p, "--proc", p + "/proc2"}, p + "/proc2/nr_neigh: cannot be read: Is a directory"},
      {{"--call", "DB0AAA", p, "--proc", p + "/proc", "--mheard", p + "/none", "--routes", p + "/proc"},
       p + "/proc: cannot be read: Is a directory"},
  };
  for (const Case& c : cases) {
    ProgramResult r = runProgram({"zelvlive", c.arguments, {}, p, "", "", -1});
    EXPECT_EQ(r.exitCode, 2) << c.lastError;
    std::string last = "zelvlive: " + c.lastError + "\n";
    // Only the end is compared, since other messages may come first: in the last row the heard
    // list is missing as well.
    EXPECT_TRUE(r.errors.ends_with(last)) << r.errors;
    // A refused run must print no part of a report, so nothing may go out before the inputs have
    // been read.
    EXPECT_EQ(r.output, "");
  }
}

}  // namespace
