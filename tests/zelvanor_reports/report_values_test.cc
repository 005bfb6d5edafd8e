// The values the reports compute, as another writer (JSON, the map) sees
// them: numbers as numbers, fixed words beside the language's texts.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/data_directory.h"
#include "tests/support/resident_data.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

class ReportValues : public ::testing::Test {
 protected:
  void SetUp() override {
    writeResidentData(dir);
    e.useDataDirectory(dir.path(), "E");
    // The files must be written before the load. A fatal failure in SetUp keeps the test body from
    // running on an empty database.
    ASSERT_TRUE(loadStationDatabase(session));
  }
  // Pads the query with blanks to the nine characters of a callsign field: "DB0MID" gets three.
  // More than nine would wrap the unsigned count and make the string constructor throw.
  void ask(const std::string& query) { e.conversation.queryText = query + std::string(9 - query.size(), ' '); }
  TempDir dir;
  TestEngine e;
  StringOutput output;
  // Declared last because members are initialised in order and this one is built from those above.
  // It works on e's own conversation, which is how a query set by ask() after construction reaches
  // the reports.
  Session session{e.settings, e.messages, e.database, output, e.conversation};
};

TEST_F(ReportValues, AStationWithItsLinks) {
  ask("DB0MID");
  StationReportValue v = computeStationReport(session);
  ASSERT_TRUE(v.listed && v.inDatabase);
  EXPECT_EQ(v.station.callsign.view(), "DB0MID   ");
  // word is the fixed term that stays the same in every language, text the message from the
  // language file; both are checked for each coded value.
  EXPECT_EQ(v.kind.word, "digipeater");
  EXPECT_EQ(v.kind.text.view(), "E133");
  EXPECT_EQ(v.state.word, "operational");
  EXPECT_EQ(v.remarks.first, "middle");
  // The size checks are fatal because the lines after them index into the lists.
  ASSERT_EQ(v.records.size(), 1u);
  EXPECT_EQ(frequencyMHz(v.records[0].frequency), 438.2);
  ASSERT_TRUE(v.position);
  ASSERT_EQ(v.links.size(), 2u);
  for (const StationLinkValue& l : v.links) {
    EXPECT_EQ(l.state.word, "inOperation");
    EXPECT_EQ(l.state.text.view(), "E122");
    EXPECT_EQ(l.link.linkValue, 9600);
    EXPECT_GT(l.distanceKm, 0);
  }
  EXPECT_EQ(v.links[0].partner.callsign.view(), "DB0ABC   ");
  EXPECT_EQ(v.links[1].partner.callsign.view(), "DB0XYZ   ");
  // The text is the value laid out.
  writeStationReport(session, v);
  EXPECT_NE(output.take().find("E196"), std::string::npos);

  ask("DB0NONE");
  EXPECT_FALSE(computeStationReport(session).listed);
}

TEST_F(ReportValues, ARouteWithItsHopsAndCosts) {
  RouteRequest& r = e.conversation.route;
  // Stations are given by record number, counted from 1: DB0ABC, DB0MID, DB0XYZ.
  r.routeStartStation = 1;
  r.routeDestinationStation = 3;
  r.routeEntryCount = 2;
  RouteValue v = computeRoute(session);
  ASSERT_EQ(v.outcome, RouteValue::Outcome::found);
  EXPECT_EQ(v.startCallsign, "DB0ABC");
  EXPECT_EQ(v.destinationCallsign, "DB0XYZ");
  ASSERT_EQ(v.hops.size(), 3u);
  // The first hop is the start itself, so no link leads into it and the distances begin at hop 1.
  EXPECT_FALSE(v.hops[0].link);
  for (std::size_t i = 1; i < 3; ++i) {
    ASSERT_TRUE(v.hops[i].link);
    EXPECT_EQ(v.hops[i].link->linkCost, 1);
    EXPECT_EQ(v.hops[i].marker, " <9600> ");
  }
  // Each of the two links contributes a factor of 254/255, together about 99.22 percent.
  EXPECT_DOUBLE_EQ(v.qualityPercent, 100.0 * 254 / 255 * 254 / 255);
  EXPECT_NEAR(v.pathKm, v.hops[1].distanceKm + v.hops[2].distanceKm, 1e-9);
  EXPECT_GT(v.directKm, 0);

  // Station number 0 stands for a callsign that wasn't found.
  r.routeDestinationStation = 0;
  EXPECT_EQ(computeRoute(session).outcome, RouteValue::Outcome::unknownStation);
  r.routeDestinationStation = 3;
  // Entries 1 and 2 are start and destination, so the first exclusion is entry 3. Without DB0MID
  // the ends aren't connected, and the exclusion is still reported beside the failure.
  r.routeEntryCount = 3;
  r.excludedStation[3] = 2;
  v = computeRoute(session);
  EXPECT_EQ(v.outcome, RouteValue::Outcome::noRoute);
  ASSERT_EQ(v.exclusions.size(), 1u);
  EXPECT_EQ(v.exclusions[0].callsign, "DB0MID");
}

TEST_F(ReportValues, TheListings) {
  ask("438.2");
  EXPECT_EQ(computeFrequencyReport(session).callsigns,
            (std::vector<std::string>{"DB0ABC   "}));  // the others follow on the same frequency text
  ask("DB0");
  PrefixReportValue prefix = computePrefixReport(session);
  EXPECT_EQ(prefix.callsigns, (std::vector<std::string>{"DB0ABC   ", "DB0MID   ", "DB0XYZ   "}));
  // True here as the run ends with DB0XYZ, the last of the three records.
  EXPECT_TRUE(prefix.reachesEnd);
  StatisticsValue stat = computeStatistics(session);
  EXPECT_EQ(stat.stationCount, 3);
  EXPECT_EQ(stat.linkCount, 4);
  ask("JN48");
  FieldReportValue field = computeFieldReport(session);
  EXPECT_EQ(field.field, "JN48");
  ASSERT_EQ(field.stations.size(), 2u);
  EXPECT_EQ(field.stations[0].kind.text.view(), "E133");
}

// The whole text must read as a positive number, blanks around it aside: "438.2x0" is refused, not
// cut to 438.2, and the "-1.0" of a station list gives no value.
TEST(FrequencyMHz, OnlyWhatReadsAsAFrequency) {
  EXPECT_EQ(frequencyMHz("  438.200"), 438.2);
  EXPECT_EQ(frequencyMHz("   145.6 "), 145.6);
  EXPECT_EQ(frequencyMHz("         "), std::nullopt);
  EXPECT_EQ(frequencyMHz("     -1.0"), std::nullopt);
  EXPECT_EQ(frequencyMHz("  438.2x0"), std::nullopt);
  EXPECT_EQ(frequencyMHz(""), std::nullopt);
}

}  // namespace
