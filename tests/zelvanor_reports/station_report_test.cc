// The station report end to end: its blocks, pieces and flush points for
// stations with one or several records, with and without links.
#include <gtest/gtest.h>

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/zelvanor_reports/report_fixture.h"

namespace {

// Kept apart from the text around it, because a hex escape takes in every hex digit that follows:
// joined to the "02" of the minutes, it would be read as one longer escape.
const std::string deg = "\xF8";

class StationReportTest : public ::testing::Test {
 protected:
  // Links name records by their position in the database, counted from 1, so the order passed to
  // database() matters: a is 1, b1 to b3 are 2 to 4, c1 and c2 are 5 and 6, d1 and d2 are 7 and 8.
  void SetUp() override {
    StationRecord a = station("DB0AAA", "  438.300", "JN48AA");
    a.propertyCode2 = 11;
    a.propertyCode3 = 8;
    StationRecord b1 = station("DB0BBB", "  438.200", "JN48BA");
    b1.stationKind = 1;
    b1.propertyCode1 = 9;
    b1.propertyCode2 = 99;
    b1.propertyCode3 = 9;
    b1.shortName = "BBB1  ";
    b1.accessValue = 9600;
    StationRecord b2 = station("DB0BBB", "  145.600", "JN48BA");
    // A blank frequency still gets its line in the report, with the access value 0 but neither
    // M193 nor M194.
    StationRecord b3 = station("DB0BBB", "         ", "JN48BA");
    b3.shortName = "BBB3  ";
    b3.accessValue = 0;
    // A negative frequency in the first record puts M192 in place of the whole list, so the
    // 144.800 of c2 is not shown either.
    StationRecord c1 = station("DB0CCC", "     -1.0", "JN48AA");
    c1.stationKind = 9;
    StationRecord c2 = station("DB0CCC", "  144.800", "JN48AA");
    StationRecord d1 = station("DB0DDD", "  430.000", "      ");
    d1.stationKind = 4;
    // DB0DDD has a short name in its second record but none in its first, and the report then
    // leaves out M186 and DDD2 altogether.
    StationRecord d2 = station("DB0DDD", "  439.000", "      ");
    d2.shortName = "DDD2  ";
    // Status 0 ends the link's line with M126, where the status 2 set by link() gives M122.
    // Further down, mode 4 gives M127 and mode 7 no message.
    LinkRecord toB = link(1, 2, 56);
    toB.linkStatus = 0;
    // Links are listed at the station they start from, so this one shows for DB0AAA, while DB0CCC
    // has no links block.
    LinkRecord toC = link(1, 5, 1234);  // record 5 is the first of DB0CCC
    LinkRecord outside = link(1, 99, 7);
    outside.linkMode = 7;
    LinkRecord back = link(2, 1, 1);
    back.linkMode = 4;
    LinkRecord fromBlankLocator = link(7, 1, 3);  // record 7 is the first of DB0DDD
    // The remarks are the last two fields of a line, after three fields for DB0AAA and two for
    // DB0BBB, and their leading blanks are dropped. DB0EEE has a line here but no record.
    data.database({a, b1, b2, b3, c1, c2, d1, d2}, {toB, toC, outside, back, fromBlankLocator},
                  {"DB0AAA,Digi,Stuttgart,  Remark one,  Remark two", "DB0BBB,a,Only first,", "DB0CCC,,",
                   "DB0DDD,a,,Only last", "DB0EEE,a,b,c"});
  }
  // Compares the whole output, so a stray or missing line end fails too. The exit code is 0 even
  // for a station that is not found.
  void expectReport(const std::string& call, const std::string& expected) {
    ProgramResult r = data.run({call});
    EXPECT_EQ(r.output, bannerBlock() + expected) << call;
    EXPECT_EQ(r.exitCode, 0) << call;
  }
  ReportData data;
};

TEST_F(StationReportTest, OneRecordWithRemarksAndLinks) {
  expectReport("DB0AAA",
               "\r\nM132DB0AAA    (M133)M13905/94\r\n"
               "M140M141 ,  M152M232 ,  M174M184\r\n"
               "M187 JN48AA =   8" + deg + "02'M33  48" + deg + "01'M31\r\n"
               "M189Remark one ,  M190Remark two\r\n"
               "M191\r\n  438.300M193   1200M195\r\n"
               "\r\nM196\r\n"
               "DB0BBB    JN48BA      6 km   90" + deg + "  12/96     56M126\r\n"
               "DB0CCC    JN48AA      0 km    -   12/96   1234M122\r\n"
               // The partner number 99 is outside the database: nothing is read.
               "DB0CCC    JN48AA      0 km    -   12/96      7\r\n"
               "\r\n");
}

TEST_F(StationReportTest, SeveralRecordsShortNamesAndFrequencyWords) {
  expectReport("DB0BBB",
               "\r\nM132DB0BBB    M134M13905/94\r\n"
               "M140M148 ,  M152M169 ,  M174M183\r\n"
               "M186 BBB1  , BBB3  ,  M187 JN48BA =   8" + deg + "07'M33  48" + deg + "01'M31\r\n"
               "M189Only first\r\n"
               "M191\r\n"
               "  438.200M193   9600M195\r\n"
               "  145.600M194  1200M195\r\n"
               "                        0M195\r\n"
               "\r\nM196\r\n"
               "DB0AAA    JN48AA      6 km  270" + deg + "  12/96      1M127\r\n"
               "\r\n");
}

TEST_F(StationReportTest, NoFrequencyMarkAndNoLinks) {
  // Unknown kind: no kind message; no remarks; the links header never shows.
  expectReport("DB0CCC",
               "\r\nM132DB0CCC    M13905/94\r\n"
               "M140M141 ,  M152M153 ,  M174M175\r\n"
               "M187 JN48AA =   8" + deg + "02'M33  48" + deg + "01'M31\r\n"
               "M191\r\nM192\r\n"
               "\r\n");
}

TEST_F(StationReportTest, LastStationWithoutLocatorOrFirstShortName) {
  // A blank locator is the point 0/0: the distance to 48 N 8 E is unknown.
  expectReport("DB0DDD",
               "\r\nM132DB0DDD    M138M13905/94\r\n"
               "M140M141 ,  M152M153 ,  M174M175\r\n"
               "M187 M188\r\n"
               "M190Only last\r\n"
               "M191\r\n  430.000M194  1200M195\r\n  439.000M193   1200M195\r\n"
               "\r\nM196\r\n"
               "DB0AAA    JN48AA     ?? km   ??" + deg + "  12/96      3M122\r\n"
               "\r\n");
}

TEST_F(StationReportTest, InStationListButNotInDatabase) {
  expectReport("DB0EEE", "\r\nM131DB0EEE   \r\n");
}

TEST_F(StationReportTest, NotInStationListPrintsNothing) {
  // The dispatch goes on: too long for a prefix, so message 47 answers.
  expectReport("DB0AAB", "M47\r\n\r\n");
}

// The cut falls inside the frequency block alone; the blocks before it were flushed on their own
// and do not count towards the 255.
TEST(StationReportCut, ManyFrequencyRecordsAreCutAt255) {
  ReportData data;
  std::vector<StationRecord> records;
  std::string block = "M191\r";
  for (int i = 0; i < 12; ++i) {
    std::string frequency = "  43" + std::to_string(i % 10) + ".000";
    records.push_back(station("DB0MANY", frequency, "JN48AA"));
    // 439.000 gets M193 and a blank, the others M194, 438.000 included. A line is therefore 24
    // characters with its CR, or 25 for 439.000.
    block += frequency + (i % 10 == 9 ? "M193 " : "M194") + "  1200M195\r";
  }
  data.database(records, {}, {"DB0MANY,a,,"});
  // M191 and its CR take 5 characters, nine lines of 24 bring that to 221 and the line of 439.000
  // to 246. The 9 left hold just the frequency of the eleventh record, and the twelfth is lost.
  block.resize(255);
  std::string shown;
  // Widened after the cut, because a CR counts as one character towards the 255 and becomes CR LF
  // in the output.
  for (char c : block) shown += c == '\r' ? std::string("\r\n") : std::string(1, c);
  ProgramResult r = data.run({"DB0MANY"});
  std::string expected = bannerBlock() + "\r\nM132DB0MANY   (M133)M13905/94\r\nM140M141 ,  M152M153 ,  M174M175\r\n" +
                         "M187 JN48AA =   8" + deg + "02'M33  48" + deg + "01'M31\r\n" + shown + "\r\n";
  EXPECT_EQ(r.output, expected);
  EXPECT_EQ(r.exitCode, 0);
}

// Which line of Zelvanor.STN gives the remarks, as the file stands: the
// key of a line cut at 255 characters, LF alone as a line end, the last
// line without an end (here across the end of the reader's 16 KiB block),
// code page 437 bytes, a Ctrl-Z, a callsign not in capitals, the comma in
// column 10.
TEST(StationReportStnLines, TheLineOfTheCallsignGivesTheRemarks) {
  const std::string head = "\r\nM132DB0AAA    (M133)M13905/94\r\nM140M141 ,  M152M153 ,  M174M175\r\n"
                           "M187 JN48AA =   8" + deg + "02'M33  48" + deg + "01'M31\r\n";
  const std::string tail = "M191\r\n  438.200M193   1200M195\r\n\r\n";
  struct Case {
    const char* name;
    std::string stn;
    std::string remarks;  // the remarks line; empty: the callsign is not listed
  } cases[] = {
      {"a comma beyond 255 is not seen", "DB0AAA" + std::string(300, 'x') + ",no,no\r\nDB0AAA,a,first,last\r\n",
       "M189first ,  M190last"},
      {"LF alone", "DB0ZZZ,a,b,c\nDB0AAA,a,lf first,lf last\n", "M189lf first ,  M190lf last"},
      {"last line without an end", std::string(16372, 'X') + "\r\nDB0AAA,a,end first,end last",
       "M189end first ,  M190end last"},
      {"code page 437", "DB0AAA,a,\x8E\x99\x9A,\xE1\r\n", "M189\x8E\x99\x9A ,  M190\xE1"},
      {"after a Ctrl-Z", "DB0ZZZ,a\r\n\x1A" "DB0AAA,a,b,c\r\n", ""},
      {"not in capitals", "db0aaa,a,b,c\r\n", ""},
      {"comma in column 10", "DB0AAA   ,a,padded,x\r\n", "M189padded ,  M190x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportData data;
    writeDatabase(data.dir, fstBytes({station("DB0AAA")}, {}), "", {c.stn, ""});
    ProgramResult r = data.run({"DB0AAA"});
    EXPECT_EQ(r.output, bannerBlock() + (c.remarks.empty() ? "M47\r\n\r\n" : head + c.remarks + "\r\n" + tail));
    EXPECT_EQ(r.exitCode, 0);
  }
}

}  // namespace
