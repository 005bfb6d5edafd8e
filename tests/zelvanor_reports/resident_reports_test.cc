// The resident branches of the reports, through a host in the test process:
// reports return instead of ending the program, the statistics keep their
// resident form and an unmatched prefix answers message 47 itself.
#include <gtest/gtest.h>

#include "tests/support/fake_host.h"
#include "tests/zelvanor_reports/report_fixture.h"

namespace {

const std::string kInfoPrompt = "W11:|M119|%c de %y >\nR0";
const std::string kMainPrompt = "W11:|M118|%c de %y >\nR0";

// The plug-in attached to a host in the test process and connected, over
// the database a test has written into `data`.
class AttachedPlugIn : public ::testing::Test {
 protected:
  void attachAndConnect() {
    host.start({"ZELVDATA=" + data.dir.path()});
    ASSERT_TRUE(host.attach());
    ASSERT_EQ(host.waitExit(), 0);
    ASSERT_EQ(host.call(1), FakeHost::connectOutput(kMainPrompt));
  }
  ReportData data;
  FakeHost host{data.dir};
};

class ResidentReports : public AttachedPlugIn {
 protected:
  void SetUp() override {
    data.database({station("DB0AA", "  438.200", "JN48AA"), station("DB0AB", "  438.200", "JN48BA")},
                  {link(1, 2, 0), link(2, 1, 0)}, {"DB0AA,a,b,c"});
    attachAndConnect();
  }
};

TEST_F(ResidentReports, StatisticsInTheirResidentForm) {
  std::string out = host.line("s");
  std::string head = "W00:|M362M375000M382M3910000|M40";
  ASSERT_EQ(out.substr(0, head.size()), head) << out;
  EXPECT_TRUE(out.ends_with("|\n" + kMainPrompt)) << out;
}

TEST_F(ResidentReports, PrefixWithoutMatchSendsMessage47) {
  EXPECT_EQ(host.line("i p xy"), "W00:|M46XY||M47|\n" + kInfoPrompt);
  EXPECT_EQ(host.line("p db0"), "W00:|M46DB0||DB0AA,    DB0AB    |\n" + kInfoPrompt);
}

TEST_F(ResidentReports, ReportsReturnToTheDialogue) {
  EXPECT_EQ(host.line("i l jn48ab"),
            "W00:M42JN48AB       8\xF8" "02'M33    48\xF8" "03'M31||\n" + kInfoPrompt);
  EXPECT_EQ(host.line("f 145"), "W00:|M129145.||M130||\n" + kInfoPrompt);
  std::string report = host.line("c db0aa");
  EXPECT_NE(report.find("W00:|M196|DB0AB     JN48BA      6 km   90\xF8  12/96      0M122|\n"), std::string::npos)
      << report;
  EXPECT_TRUE(report.ends_with(kInfoPrompt)) << report;
}

// Each flush of the station report is one output call of the host: the
// first block, the locator line, the remarks, the frequencies, one per link
// (the first carrying the links header), and no closing empty line.
class ResidentStationReport : public AttachedPlugIn {
 protected:
  void SetUp() override {
    StationRecord withLinks = station("DB0AA", "  438.300", "JN48AA");
    StationRecord alone = station("DB0AB", "  438.200", "JN48BA");
    data.database({withLinks, alone, station("DB0AC", "  145.600", "JN48AA")}, {link(1, 2, 56), link(1, 3, 7)},
                  {"DB0AA,a,Site,Remark", "DB0AB,,"});
    attachAndConnect();
  }
};

TEST_F(ResidentStationReport, OneOutputCallPerFlush) {
  EXPECT_EQ(host.line("i c db0aa"),
            "W00:|M132DB0AA     (M133)M13905/94|M140M141 ,  M152M153 ,  M174M175|\n"
            "W00:M187 JN48AA =   8\xF8" "02'M33  48\xF8" "01'M31|\n"
            "W00:M189Site ,  M190Remark|\n"
            "W00:M191|  438.300M193   1200M195|\n"
            "W00:|M196|DB0AB     JN48BA      6 km   90\xF8  12/96     56M122|\n"
            "W00:DB0AC     JN48AA      0 km    -   12/96      7M122|\n" +
                kInfoPrompt);
}

TEST_F(ResidentStationReport, StationWithoutLinksShowsNoLinksHeader) {
  // The header waits in the replyBuffer for a link line; the prompt replaces it.
  EXPECT_EQ(host.line("i c db0ab"),
            "W00:|M132DB0AB     (M133)M13905/94|M140M141 ,  M152M153 ,  M174M175|\n"
            "W00:M187 JN48BA =   8\xF8" "07'M33  48\xF8" "01'M31|\n"
            "W00:M191|  438.200M193   1200M195|\n" +
                kInfoPrompt);
}

}  // namespace
