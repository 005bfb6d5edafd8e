// The resident branches of the reports, through a host in the test process:
// reports return instead of ending the program, the statistics keep their
// resident form and an unmatched prefix answers message 47 itself.
#include <gtest/gtest.h>

#include "tests/zelvanor_reports/report_fixture.h"
#include "tests/zelvanor_resident/fake_host.h"
#include "zelvanor/core/startup.h"

namespace {

const std::string kInfoPrompt = "W11:|M119|%c de %y >\nR0";
const std::string kMainPrompt = "W11:|M118|%c de %y >\nR0";

class ResidentReports : public ::testing::Test {
 protected:
  void SetUp() override {
    data.database({station("DB0AA", "  438.200", "JN48AA"), station("DB0AB", "  438.200", "JN48BA")},
                  {link(1, 2, 0), link(2, 1, 0)}, {"DB0AA,a,b,c"});
    host.start({"ZELVDATA=" + data.dir.path()});
    ASSERT_TRUE(host.attach());
    ASSERT_EQ(host.waitExit(), 0);
    ASSERT_EQ(host.call(1), "W00:|" + bannerLine() + "|\nC\n" + kMainPrompt);
  }
  ReportData data;
  FakeHost host{data.dir};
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

}  // namespace
