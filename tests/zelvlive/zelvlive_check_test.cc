// The live check on a small database: each finding and where it stops.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/support/fst_bytes.h"
#include "tools/zelvlive/live_check.h"
#include "tools/zelvlive/station_list.h"

namespace {

constexpr std::int64_t kNow = 1800000000;
constexpr std::int64_t kDay = 86400;

// DB0OWN's links: DB0LIV in operation, DB0NDT without details, DB0OFF
// switched off, DB0OLD disturbed, DB0TST testing, DB0PLN planned.
StationList database() {
  std::vector<StationRecord> stations;
  for (const char* call : {"DB0HRD", "DB0LIV", "DB0NDT", "DB0OFF", "DB0OLD", "DB0OWN", "DB0PLN", "DB0TST", "DB0ZZZ"}) {
    StationRecord s;
    s.callsign = std::string(call) + "   ";
    s.propertyCode1 = std::string(call) == "DB0PLN" ? 5 : 0;
    stations.push_back(s);
  }
  std::vector<LinkRecord> links;
  auto link = [&](std::int16_t to, std::uint8_t mode, std::uint8_t status, std::uint8_t cost) {
    LinkRecord l;
    l.fromStation = 6;
    l.toStation = to;
    l.linkMode = mode;
    l.linkStatus = status;
    l.linkCost = cost;
    links.push_back(l);
  };
  link(2, 0, 2, 10);
  link(3, 0, 0, 20);
  link(4, 3, 2, 30);
  link(5, 1, 2, 40);
  link(7, 4, 2, 50);
  link(8, 2, 2, 60);
  auto list = readStationList(fstBytes(stations, links));
  return std::get<StationList>(std::move(list));
}

LiveTables tables() {
  LiveTables t;
  t.neighbours = {{1, "DB0LIV", "ax0", 200, false, 3, 0, {}},
                  {2, "DB0ZZZ", "ax0", 0, false, 0, 0, {}},
                  {3, "DL0NEW", std::nullopt, 50, false, 1, 0, {}}};
  t.nodes = {{"OE1XYZ", "WIEN", 2, {{90, 6, 1}, {150, 5, 3}}}, {"DB0PLN", "", 1, {{10, 1, 9}}}};
  auto heard = [](const char* call, std::uint32_t digipeaters, std::int64_t ago) {
    HeardStation h;
    h.callsign = call;
    h.digipeaterCount = digipeaters;
    h.lastHeard = kNow - ago;
    return h;
  };
  t.heard = {heard("DB0OFF", 0, kDay),     heard("DB0OLD", 0, 10 * kDay), heard("DB0TST", 1, kDay),
             heard("DB0HRD", 0, 2 * kDay), heard("DB0OWN", 0, kDay),      heard("DL1USR", 0, kDay),
             heard("DB0OLD", 1, kDay)};
  return t;
}

std::vector<std::string> calls(const auto& items) {
  std::vector<std::string> out;
  for (const auto& item : items) {
    if constexpr (requires { item.to; })
      out.push_back(item.to);
    else
      out.push_back(item.callsign);
  }
  return out;
}

TEST(ZelvliveCheck, EachFindingOfTheOwnStationAndTheNetwork) {
  StationList db = database();
  LiveFindings f = checkLive(db, tables(), {"DB0OWN", 7, kNow});
  // DB0OLD was heard directly 10 days ago and since only through a
  // digipeater; DB0TST only through one; DB0NDT has no details.
  EXPECT_EQ(calls(f.stale), (std::vector<std::string>{"DB0OLD", "DB0TST"}));
  EXPECT_EQ(calls(f.confirmed), (std::vector<std::string>{"DB0LIV", "DB0OFF"}));
  ASSERT_EQ(f.confirmed.size(), 2u);
  EXPECT_EQ(f.confirmed[0].quality.value_or(-1), 200);
  EXPECT_FALSE(f.confirmed[0].lastHeard);
  EXPECT_EQ(f.confirmed[0].linkCost, 10);
  EXPECT_FALSE(f.confirmed[1].quality);
  EXPECT_EQ(f.confirmed[1].lastHeard.value_or(0), kNow - kDay);
  EXPECT_EQ(f.stale[0].lastHeard.value_or(0), kNow - 10 * kDay);  // however old

  // DB0ZZZ is a neighbour of quality 0; DL1USR a user the database lacks.
  EXPECT_EQ(calls(f.missing), (std::vector<std::string>{"DB0HRD", "DL0NEW"}));
  ASSERT_EQ(f.missing.size(), 2u);
  EXPECT_TRUE(f.missing[0].inDatabase);
  EXPECT_FALSE(f.missing[1].inDatabase);
  EXPECT_EQ(f.missing[1].quality.value_or(-1), 50);

  ASSERT_EQ(f.unknown.size(), 1u);
  EXPECT_EQ(f.unknown[0].callsign, "OE1XYZ");
  EXPECT_EQ(f.unknown[0].via.value_or("-"), "DL0NEW");  // the second route is in use
  EXPECT_EQ(f.unknown[0].quality.value_or(-1), 150);

  // The planned station is reachable; the switched-off link's far end is
  // heard; the planned link's far end is not live.
  ASSERT_EQ(f.statusWrong.size(), 2u);
  EXPECT_FALSE(f.statusWrong[0].link);
  EXPECT_EQ(f.statusWrong[0].callsign, "DB0PLN");
  EXPECT_TRUE(f.statusWrong[0].reachable);
  EXPECT_FALSE(f.statusWrong[0].heard);
  EXPECT_TRUE(f.statusWrong[1].link);
  EXPECT_EQ(f.statusWrong[1].from + "-" + f.statusWrong[1].callsign, "DB0OWN-DB0OFF");
  EXPECT_EQ(f.statusWrong[1].code, 3);
  EXPECT_TRUE(f.statusWrong[1].heard);
  EXPECT_TRUE(f.anythingReported());
}

TEST(ZelvliveCheck, TheDaysDecideWhatWasHeardRecently) {
  StationList db = database();
  LiveFindings longer = checkLive(db, tables(), {"DB0OWN", 14, kNow});
  EXPECT_EQ(calls(longer.stale), (std::vector<std::string>{"DB0TST"}));
  EXPECT_EQ(calls(longer.confirmed), (std::vector<std::string>{"DB0LIV", "DB0OFF", "DB0OLD"}));
  LiveFindings shorter = checkLive(db, tables(), {"DB0OWN", 1, kNow});
  EXPECT_EQ(calls(shorter.stale), (std::vector<std::string>{"DB0OLD", "DB0TST"}));
  // Heard exactly one day ago is still within one day.
  EXPECT_EQ(calls(shorter.confirmed), (std::vector<std::string>{"DB0LIV", "DB0OFF"}));
  EXPECT_EQ(calls(shorter.missing), (std::vector<std::string>{"DL0NEW"}));
}

TEST(ZelvliveCheck, AgreementReportsNothing) {
  StationList db = database();
  LiveTables t;
  t.neighbours = {{1, "DB0LIV", "ax0", 200, false, 3, 0, {}}};
  t.heard = {};
  LiveFindings f = checkLive(db, t, {"DB0LIV", 7, kNow});  // DB0LIV has no links of its own
  EXPECT_FALSE(f.anythingReported());
  f = checkLive(db, t, {"DB0OWN", 7, kNow});
  EXPECT_TRUE(f.anythingReported());
}

TEST(ZelvliveCheck, DatabaseBytesAreChecked) {
  StationRecord s;
  s.callsign = "DB0OWN   ";
  std::string bytes = fstBytes({s}, {});
  EXPECT_TRUE(std::holds_alternative<StationList>(readStationList(bytes)));
  EXPECT_EQ(std::get<std::string>(readStationList(bytes.substr(0, bytes.size() - 1))), "shorter than its counts say");
  EXPECT_EQ(std::get<std::string>(readStationList("")), "shorter than its counts say");
  EXPECT_EQ(std::get<std::string>(readStationList(fstBytes(5001, 0, {}, {}))),
            "holds 5001 stations and 0 links, beyond the limits of 5000 and 10000");
  // A link naming a station outside the file is left out.
  LinkRecord stray;
  stray.fromStation = 1;
  stray.toStation = 7;
  auto list = readStationList(fstBytes({s}, {stray}));
  EXPECT_TRUE(std::get<StationList>(list).links.empty());
}

}  // namespace
