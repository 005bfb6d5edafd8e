// The locator report and the field report end to end, with and without an
// own locator in OWNQTH.
#include <gtest/gtest.h>

#include "tests/zelvanor_reports/report_fixture.h"

namespace {

const std::string deg = "\xF8";
// JN48AB has its centre at 8.0417 degrees east and 48.0625 north. The minutes, 2.5 and 3.75, are
// cut to 02 and 03.
const std::string firstLine = "M42JN48AB       8" + deg + "02'M33    48" + deg + "03'M31\r\n\r\n";

class LocatorReportTest : public ::testing::Test {
 protected:
  void SetUp() override { data.database({}, {}, {}); }
  ReportData data;
};

TEST_F(LocatorReportTest, OwnLocatorDecidesTheDistanceLines) {
  // Distance and bearing run from the queried locator to the own one: JN48AA lies south of JN48AB,
  // hence 180. The own locator is echoed as typed, while the queried one is shown in capitals.
  struct Case {
    std::vector<std::string> environment;
    std::string after;
  } cases[] = {
      {{}, ""},
      {{"OWNQTH=JN48AA"}, "M43JN48AA/5\r\nM44JN48AA/180\r\n"},
      {{"OWNQTH=jn48aa"}, "M43jn48aa/5\r\nM44jn48aa/180\r\n"},
      {{"OWNQTH=JN48AAX"}, ""},  // only exactly six characters count
      {{"OWNQTH=JN48"}, ""},
      {{"OWNQTH=JN48AB"}, "M43JN48AB/0\r\nM44JN48AB/0\r\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = data.run({"jn48ab"}, c.environment);
    EXPECT_EQ(r.output, bannerBlock() + firstLine + c.after) << (c.environment.empty() ? "" : c.environment[0]);
    EXPECT_EQ(r.exitCode, 0);
  }
}

TEST_F(LocatorReportTest, UnknownDistanceIsPrintedAsNumber) {
  ProgramResult r = data.run({"JN48AB"}, {"OWNQTH=FN20AA"});
  // The distance line prints the marker for an unknown distance, -10000, as it is. The bearing is
  // left open, and only the line end after it is checked.
  std::string expected = bannerBlock() + firstLine + "M43FN20AA/-10000\r\nM44FN20AA/";
  ASSERT_EQ(r.output.substr(0, expected.size()), expected);
  EXPECT_EQ(r.output.substr(r.output.size() - 2), "\r\n");
  EXPECT_EQ(r.exitCode, 0);
}

// Both source files are empty and data.database() is not called, yet the report must come out
// complete.
TEST(LocatorReportAlone, NeedsNoStationDatabase) {
  ReportData data;
  data.dir.write("Zelvanor.STN", "");
  data.dir.write("Zelvanor.LNK", "");
  ProgramResult r = data.run({"JN48AB"});
  EXPECT_EQ(r.output, bannerBlock() + firstLine);
  EXPECT_EQ(r.exitCode, 0);
}

// Mixes stations that belong in the listing for JN48 with ones that must stay out: DB0FB for its
// station kind, DB0FC for its blank frequency, DB0FG for its negative one and DB0FF for lying in
// another field.
class FieldReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StationRecord fa = station("DB0FA", "  438.250", "JN48BA");
    fa.propertyCode1 = 1;
    StationRecord fb = station("DB0FB", "  438.250", "JN48CA");
    fb.stationKind = 1;
    StationRecord fc = station("DB0FC", "         ", "JN48DA");
    fc.stationKind = 2;
    StationRecord fd = station("DB0FD", "  430.100", "JN48AB");
    StationRecord fe1 = station("DB0FE", "  144.900", "JN48CA");
    fe1.stationKind = 2;
    // Differs from fe1 in the frequency alone, which is enough for a line of its own.
    StationRecord fe2 = fe1;
    fe2.frequency = "  145.100";
    StationRecord ff = station("DB0FF", "  439.000", "JO62QM");
    StationRecord fg = station("DB0FG", "     -1.0", "JN48EA");
    StationRecord fh = station("DB0FH", "  433.500", "JN48AA");
    // fd is stored twice with identical contents and must be listed once.
    data.database({fa, fb, fc, fd, fd, fe1, fe2, ff, fg, fh}, {}, {});
  }
  ReportData data;
};

const std::string fieldHead = "\r\nM197JN48\r\n\r\nM198\r\n";

TEST_F(FieldReportTest, ListsReachableStationsInColumns) {
  // Unlike the locator report, this one accepts seven characters and uses the first six, so
  // distances count from JN48AA. Bearings run from there to the station: DB0FD in JN48AB lies
  // north, at 0 degrees.
  ProgramResult r = data.run({"jn48"}, {"OWNQTH=JN48AAX"});
  EXPECT_EQ(r.output, bannerBlock() + fieldHead +
                          "DB0FA    M142           M133           438.250  JN48BA      6 km   90" + deg + "  \r\n"
                          "DB0FD    M141           M133           430.100  JN48AB      5 km    0" + deg + "  \r\n"
                          "DB0FE    M141           M136           144.900  JN48CA     12 km   90" + deg + "  \r\n"
                          "DB0FE    M141           M136           145.100  JN48CA     12 km   90" + deg + "  \r\n"
                          "DB0FH    M141           M133           433.500  JN48AA      0 km    -   \r\n"
                          "\r\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(FieldReportTest, WithoutOwnLocatorNoDistances) {
  // Five characters are too few for an own locator, so the stations are still listed but with
  // question marks for distance and bearing.
  ProgramResult r = data.run({"JN48"}, {"OWNQTH=JN48A"});
  const std::string unknown = "   ?? km   ??" + deg + "  \r\n";
  EXPECT_EQ(r.output, bannerBlock() + fieldHead +
                          "DB0FA    M142           M133           438.250  JN48BA  " + unknown +
                          "DB0FD    M141           M133           430.100  JN48AB  " + unknown +
                          "DB0FE    M141           M136           144.900  JN48CA  " + unknown +
                          "DB0FE    M141           M136           145.100  JN48CA  " + unknown +
                          "DB0FH    M141           M133           433.500  JN48AA  " + unknown + "\r\n");
}

TEST_F(FieldReportTest, NoStationInField) {
  ProgramResult r = data.run({"JN00"});
  // With no match, message 130 takes the place of the column heading M198, and the exit code is
  // still 0.
  EXPECT_EQ(r.output, bannerBlock() + "\r\nM197JN00\r\n\r\nM130\r\n");
  EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
