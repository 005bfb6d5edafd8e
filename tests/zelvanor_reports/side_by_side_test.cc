// Two engines, and two conversations over one engine, in one process: each
// answer is the one the engine gives alone, whatever the other did between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/resident_data.h"
#include "tests/support/station_fixtures.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

// One question to a session; its answer is what the session's output got.
using Question = std::function<void(Session&)>;

Question report(ReportOutcome (*run)(Session&), const std::string& query) {
  return [run, query](Session& s) {
    s.conversation.queryText = query + std::string(9 - query.size(), ' ');
    run(s);
  };
}

Question frequency(const std::string& query) {
  return [query](Session& s) {
    s.conversation.queryText = query;
    frequencyReport(s);
  };
}

Question route(const std::string& from, const std::string& to, const std::vector<std::string>& exclusions) {
  return [from, to, exclusions](Session& s) {
    RouteRequest& r = s.conversation.route;
    r = RouteRequest{};
    r.routeStartStation = findStation(s, from + std::string(9 - from.size(), ' '));
    r.routeDestinationStation = findStation(s, to + std::string(9 - to.size(), ' '));
    r.routeEntryCount = 2;
    for (const std::string& entry : exclusions) appendRouteEntry(s, entry);
    reportRoute(s);
  };
}

// The data of writeResidentData with another network: four
// stations, other locators, other links.
void writeOtherNetwork(const TempDir& dir) {
  writeResidentData(dir);
  std::vector<FixtureLink> links = {{1, 4, 3, 0, 0, 2, 1200}, {4, 1, 3, 0, 0, 2, 1200}};
  writeDatabase(dir,
                fstBytes({station("DB0ABC", "  145.600", "JO62QM"), station("DB0BIG", "  438.200", "JO62QN"),
                          station("DB0MID", "  438.200", "JO62QO"), station("DB0XYZ", "  145.600", "JO63AA")},
                         linkRecords(links)),
                "",
                {"DB0ABC,0,9405,0,0,0,145.600,1200,,JO62QM,other,remark\r\n"
                 "DB0XYZ,0,9405,0,0,0,145.600,1200,,JO63AA,other,end\r\n",
                 "\r\n"});
}

struct Engine {
  explicit Engine(const TempDir& dir, const std::string& language) {
    objects.useDataDirectory(dir.path(), language);
    EXPECT_TRUE(loadStationDatabase(session));
    output.take();
  }
  std::string ask(const Question& question) {
    question(session);
    return output.take();
  }
  TestEngine objects;
  StringOutput output;
  Session session{objects.settings, objects.messages, objects.database, output, objects.conversation};
};

const std::vector<Question>& questions() {
  static const std::vector<Question> all = {
      report(stationReport, "DB0ABC"), report(prefixReport, "DB0"), frequency("438.2 "),
      route("DB0ABC", "DB0XYZ", {}), report(stationReport, "DB0XYZ"), route("DB0XYZ", "DB0ABC", {"DB0MID"}),
  };
  return all;
}

TEST(SideBySide, TwoDatabasesInTwoLanguagesAnswerAsEachAlone) {
  TempDir first, second;
  writeResidentData(first);
  writeOtherNetwork(second);
  std::vector<std::string> alone[2];
  for (const Question& q : questions()) {
    alone[0].push_back(Engine(first, "G").ask(q));
    alone[1].push_back(Engine(second, "E").ask(q));
  }
  Engine a(first, "G"), b(second, "E");
  for (std::size_t i = 0; i < questions().size(); ++i) {
    EXPECT_EQ(a.ask(questions()[i]), alone[0][i]) << i;
    EXPECT_EQ(b.ask(questions()[i]), alone[1][i]) << i;
    EXPECT_NE(alone[0][i], alone[1][i]) << i;  // the two engines differ in every answer
  }
}

TEST(SideBySide, TwoConversationsOverOneDatabaseKeepTheirOwnRequests) {
  TempDir dir;
  writeResidentData(dir);
  Engine alone(dir, "G");
  const std::string withExclusion = alone.ask(route("DB0ABC", "DB0XYZ", {"DB0MID"}));
  const std::string without = alone.ask(route("DB0ABC", "DB0XYZ", {}));
  ASSERT_NE(withExclusion, without);

  // The second conversation shares the settings, messages and database of
  // the first, and has a request, a reply buffer and an output of its own.
  Engine shared(dir, "G");
  Conversation other;
  StringOutput otherOutput;
  Session second{shared.objects.settings, shared.objects.messages, shared.objects.database, otherOutput, other};
  RouteRequest& firstRoute = shared.objects.conversation.route;
  route("DB0ABC", "DB0XYZ", {"DB0MID"})(shared.session);
  route("DB0ABC", "DB0XYZ", {})(second);
  EXPECT_EQ(shared.output.take(), withExclusion);
  EXPECT_EQ(otherOutput.take(), without);
  EXPECT_EQ(firstRoute.routeEntryCount, 3);
  EXPECT_EQ(other.route.routeEntryCount, 2);
  // A report left half composed in one reply buffer stays out of the other.
  shared.objects.conversation.replyBuffer = "half a line";
  report(stationReport, "DB0ABC")(second);
  EXPECT_EQ(otherOutput.take(), alone.ask(report(stationReport, "DB0ABC")));
  EXPECT_EQ(shared.objects.conversation.replyBuffer.view(), "half a line");
}

}  // namespace
