// The frequency report, the prefix listing and the database statistics end
// to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "tests/zelvanor_reports/report_fixture.h"

namespace {

// The frequencies are nine characters wide and aligned at the decimal point. The entries at
// 1438.200 and 1145.600 contain the digits of shorter queries and must not match them.
class FrequencyReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.database({station("DA0A", "  438.200", "JN48AA"), station("DA0B", "  438.250", "JN48AA"),
                   station("DA0C", "  438.275", "JN48AA"),
                   station("DA0CC", "  438.275", "JN48AA"),  // same text right after: left out
                   station("DA0D", "  439.200", "JN48AA"), station("DA0E", " 1438.200", "JN48AA"),
                   station("DA0F", "  438.225", "JN48AA"), station("DA0F", "  438.230", "JN48AA"),
                   station("DB0LONGCL", "  438.210", "JN48AA"), station("DC0X", "  438.290", "JN48AA"),
                   station("DC0Y", "  438.295", "JN48AA"), station("DC0Z", "  438.299", "JN48AA"),
                   station("DD0A", "  145.600", "JN48AA"), station("DD0B", " 1145.600", "JN48AA")},
                  {}, {});
  }
  ReportData data;
};

TEST_F(FrequencyReportTest, EightCallsignsALine) {
  ProgramResult r = data.run({"438.2"});
  // Nine stations match, so the ninth starts a second line. Each entry takes ten columns with its
  // comma, which leaves no blank after a nine-character callsign. DA0F appears twice because its
  // two frequencies differ: a repeat is judged by the frequency text, not by the callsign.
  EXPECT_EQ(r.output, bannerBlock() +
                          "\r\nM129438.2\r\n\r\n"
                          "DA0A,     DA0B,     DA0C,     DA0F,     DA0F,     DB0LONGCL,DC0X,     DC0Y\r\n"
                          "DC0Z\r\n\r\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(FrequencyReportTest, QueryShaping) {
  struct Case {
    std::string query, expected;
  } cases[] = {
      {"145", "\r\nM129145.\r\n\r\nDD0A\r\n\r\n"},  // whole megahertz, point added
      {"8.2", "\r\nM1298.2\r\n\r\nM130\r\n\r\n"},   // aligned: matches no 438.2
      {"1438.20", "\r\nM1291438.20\r\n\r\nDA0E\r\n\r\n"},  // 1438.2 would be a locator
  };
  for (const Case& c : cases) {
    ProgramResult r = data.run({c.query});
    EXPECT_EQ(r.output, bannerBlock() + c.expected) << c.query;
    EXPECT_EQ(r.exitCode, 0) << c.query;
  }
}

// Twelve sorted records: DB0AB has three of them, the D callsigns fill more than one line, and
// OE1ZZZ is last, so a run that ends with the database is covered too.
class PrefixReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<StationRecord> records;
    for (const char* call : {"DB0AA", "DB0AB", "DB0AB", "DB0AB", "DB0AC", "DK0A", "DK0B", "DK0C", "DK0D",
                             "DK0E", "DL0XX", "OE1ZZZ"})
      records.push_back(station(call, "  438.200", "JN48AA"));
    data.database(records, {}, {"XX0XX,a,b,c"});
  }
  ReportData data;
};

TEST_F(PrefixReportTest, RunsOfCallsigns) {
  struct Case {
    std::string query, expected;
  } cases[] = {
      // The first record matches; three records of DB0AB are one callsign.
      {"db0", "\r\nM46DB0\r\n\r\nDB0AA,    DB0AB,    DB0AC\r\n\r\n"},
      {"DB0AB", "\r\nM46DB0AB\r\n\r\nDB0AB\r\n\r\n"},
      {"D", "\r\nM46D\r\n\r\nDB0AA,    DB0AB,    DB0AC,    DK0A,     DK0B,     DK0C,     DK0D,     DK0E\r\n"
            "DL0XX\r\n\r\n"},
      // The run ends the database: the callsign keeps its blanks, one line end.
      {"OE1", "\r\nM46OE1\r\n\r\nOE1ZZZ   \r\n"},
      // Nothing matches: the dispatch answers with message 47.
      {"XY", "M47\r\n\r\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = data.run({c.query});
    EXPECT_EQ(r.output, bannerBlock() + c.expected) << c.query;
    EXPECT_EQ(r.exitCode, 0) << c.query;
  }
}

TEST(DatabaseStatisticsTest, CountsLimitsAndFreeMemory) {
  ReportData data;
  data.database({station("DB0A", "  438.200", "JN48AA"), station("DB0B", "  438.200", "JN48AA"),
                 station("DB0C", "  438.200", "JN48AA")},
                {link(1, 2, 0), link(2, 1, 0)}, {});
  ProgramResult r = data.run({"/stat"});
  // Message and number follow each other without a gap: M36 with 3 stations, M37 with the limit
  // 5000, M38 with 2 links, M39 with the limit 10000. M40 introduces the free memory.
  std::string expected = bannerBlock() + "M363M375000M382M3910000\r\nM40";
  // Has to stop the test on a mismatch, since substr below throws when the output is shorter than
  // the expected text.
  ASSERT_EQ(r.output.substr(0, expected.size()), expected);
  std::string rest = r.output.substr(expected.size());  // free memory, then an empty line
  ASSERT_GT(rest.size(), 4u);
  EXPECT_EQ(rest.substr(rest.size() - 4), "\r\n\r\n");
  // The amount of free memory differs from run to run, so only its being a number is checked.
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end() - 4, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
  EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
