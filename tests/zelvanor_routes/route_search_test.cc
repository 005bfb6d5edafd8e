// The exclusion entries (the 19-character field, link entries, appending
// and the exclusion file) and the route search over hand-built link tables.
#include "zelvanor/routes/route_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/data_directory.h"
#include "tests/support/link_table.h"
#include "tests/zelvanor_routes/route_fixture.h"
#include "zelvanor/core/session_objects.h"

namespace {

// Tests how exclusion entries fill the slots of the route request, and how searchRoute then finds
// its path around them. The RouteEntries tests load a small database so that callsigns can be
// turned into station numbers; the RouteSearch tests skip callsigns and set link tables directly.
// Both work on e.conversation.route, where routeEntryCount says how far the slots are in use. A
// search test first calls requestRoute, then adds exclusions, then searches, because requestRoute
// resets that count.
class RouteEntries : public ::testing::Test {
 protected:
  // Stations are numbered from 1 in this order, so the expected values below read DB0AAA 1, DB0BBB
  // 2, DL1ABCDEF 3 and OE1XYZ 4.
  RouteEntries() : fixture_({{"DB0AAA"}, {"DB0BBB"}, {"DL1ABCDEF"}, {"OE1XYZ"}}, {}) {}
  void SetUp() override {
    ASSERT_TRUE(fixture_.loadInProcess(e));
    // Start and destination count as entries 1 and 2, so the first exclusion goes to slot 3.
    e.conversation.route.routeEntryCount = 2;
  }
  RouteFixture fixture_;
  TestEngine e;
};

struct EntryCase {
  std::string text;
  // The expected return value of parseRouteEntry. A void entry may still leave half a link behind:
  // "DB0AAA/DB0ZZZ" gives linkFrom 1 and linkTo 0.
  bool isVoid;
  int station;
  int linkFrom;
  int linkTo;
};

TEST_F(RouteEntries, ParsesStationAndLinkEntries) {
  const EntryCase cases[] = {
      {"DB0AAA", false, 1, 0, 0},
      {"oe1xyz", false, 4, 0, 0},
      {"DB0AAA    a comment beyond the field", false, 1, 0, 0},
      {"DL1ABCDEF", false, 3, 0, 0},
      {" DB0AAA", true, 0, 0, 0},
      {"", true, 0, 0, 0},
      {"DB0ZZZ", true, 0, 0, 0},
      {"DB0AAA DB0BBB", true, 0, 0, 0},
      {"DB0AAA/DB0BBB", false, 0, 1, 2},
      {"db0bbb/Db0aaa", false, 0, 2, 1},
      {"DL1ABCDEF/OE1XYZ", false, 0, 3, 4},
      {"DB0AAA   /DB0BBB   /OE1XYZ", false, 0, 1, 2},
      {"DB0AAA/DB0BBB/OE1XYZ", true, 0, 1, 0},
      {"DB0AAA/DB0ZZZ", true, 0, 1, 0},
      {"/DB0BBB", true, 0, 0, 2},
      // A first callsign of 10 characters cuts the second one short.
      {"DL1ABCDEFG/DB0AAA", true, 0, 3, 0},
      // A "/" beyond the 19th character does not count.
      {"DB0AAA             /DB0BBB", false, 1, 0, 0},
  };
  for (const EntryCase& c : cases) {
    RouteRequest& r = e.conversation.route;
    // The 99 is no station here, so a field that the parser left unwritten would show up, for void
    // entries too.
    r.excludedStation[7] = r.excludedLinkFrom[7] = r.excludedLinkTo[7] = 99;
    EXPECT_EQ(parseRouteEntry(e.session, c.text, 7), c.isVoid) << c.text;
    EXPECT_EQ(r.excludedStation[7], c.station) << c.text;
    EXPECT_EQ(r.excludedLinkFrom[7], c.linkFrom) << c.text;
    EXPECT_EQ(r.excludedLinkTo[7], c.linkTo) << c.text;
  }
  // Slots 0 and 51 lie just outside the range; a valid callsign is reported as void there, and
  // slot 0 stays untouched.
  EXPECT_TRUE(parseRouteEntry(e.session, "DB0AAA", 0));
  EXPECT_TRUE(parseRouteEntry(e.session, "DB0AAA", 51));
  EXPECT_EQ(e.conversation.route.excludedStation[0], 0);
}

// The count moves on only for a usable entry: DB0BBB takes slot 3 after the unknown DB0ZZZ, and
// the link takes slot 4 after the empty text.
TEST_F(RouteEntries, AVoidEntryLeavesItsSlotToTheNext) {
  appendRouteEntry(e.session, "DB0ZZZ");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 2);
  appendRouteEntry(e.session, "DB0BBB");
  appendRouteEntry(e.session, "");
  appendRouteEntry(e.session, "DB0AAA/OE1XYZ");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 4);
  EXPECT_EQ(e.conversation.route.excludedStation[3], 2);
  EXPECT_EQ(e.conversation.route.excludedLinkFrom[4], 1);
  EXPECT_EQ(e.conversation.route.excludedLinkTo[4], 4);
}

TEST_F(RouteEntries, EntriesBeyondTheFiftySlotsAreDropped) {
  // Slots 3 to 50 hold 48 entries, i = 0 to 47. The last one stored has the odd i = 47 and is
  // therefore DB0AAA, station 1.
  for (int i = 0; i < 60; ++i) appendRouteEntry(e.session, i % 2 ? "DB0AAA" : "OE1XYZ");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 50);
  EXPECT_EQ(e.conversation.route.excludedStation[50], 1);
  // Without start and destination slots nothing is appended.
  e.conversation.route.routeEntryCount = 0;
  appendRouteEntry(e.session, "DB0AAA");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 0);
}

TEST_F(RouteEntries, TheExclusionFileAppendsItsLines) {
  readExclusionFile(e.session);
  EXPECT_EQ(e.conversation.route.routeEntryCount, 2) << "no file, no entries";

  // The empty, unknown and blank lines take no slot, and the last line counts although it ends in
  // a bare line feed. DB0AAA is appended first and holds slot 3, so the three usable lines go to
  // slots 4 to 6.
  fixture_.writeExclusionFile("\r\nDB0ZZZ\r\ndb0bbb\r\nDL1ABCDEF/DB0AAA   and more text\r\n   \r\nOE1XYZ\n");
  appendRouteEntry(e.session, "DB0AAA");
  readExclusionFile(e.session);
  const RouteRequest& r = e.conversation.route;
  ASSERT_EQ(r.routeEntryCount, 6);
  EXPECT_EQ(r.excludedStation[3], 1);
  EXPECT_EQ(r.excludedStation[4], 2);
  EXPECT_EQ(r.excludedLinkFrom[5], 3);
  EXPECT_EQ(r.excludedLinkTo[5], 1);
  EXPECT_EQ(r.excludedStation[6], 4);
}

TEST_F(RouteEntries, ALongExclusionFileFillsTheFreeSlotsOnly) {
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "DB0BBB\r\n";
  fixture_.writeExclusionFile(lines);
  readExclusionFile(e.session);
  EXPECT_EQ(e.conversation.route.routeEntryCount, 50);
}

// A database of `stations` stations and the given links {from, to, cost,
// kind} in table order.
void setNetwork(TestEngine& e, int stations, const std::vector<FixtureLink>& links) { setLinkTable(e.database, stations, linkRecords(links)); }

// Setting the count back to 2 puts earlier exclusions out of use without erasing them. The length
// 31 is a starting value that shows whether a search wrote a result.
void requestRoute(TestEngine& e, int start, int destination) {
  e.conversation.route.routeStartStation = static_cast<std::int16_t>(start);
  e.conversation.route.routeDestinationStation = static_cast<std::int16_t>(destination);
  e.conversation.route.routeEntryCount = 2;
  e.conversation.route.routeLength = 31;
}

void excludeStation(TestEngine& e, int station) {
  RouteRequest& r = e.conversation.route;
  // The count is raised before use, so the first exclusion after requestRoute lands in slot 3.
  // Only the station field is written; link fields already in that slot stay in force.
  std::size_t slot = static_cast<std::size_t>(++r.routeEntryCount);
  r.excludedStation[slot] = static_cast<std::int16_t>(station);
}

void excludeLink(TestEngine& e, int from, int to) {
  RouteRequest& r = e.conversation.route;
  std::size_t slot = static_cast<std::size_t>(++r.routeEntryCount);
  r.excludedLinkFrom[slot] = static_cast<std::int16_t>(from);
  r.excludedLinkTo[slot] = static_cast<std::int16_t>(to);
}

// Meant for a search that found a route: routePath is filled from index 1 and routeLength counts
// its stations. A length of 999 means no route, not 999 stations, so those cases compare the
// length instead.
std::vector<int> foundPath(TestEngine& e) {
  std::vector<int> path;
  for (int i = 1; i <= e.conversation.route.routeLength; ++i) {
    path.push_back(e.conversation.route.routePath[static_cast<std::size_t>(i)]);
  }
  return path;
}

std::vector<int> search(TestEngine& e, int start, int destination) {
  requestRoute(e, start, destination);
  searchRoute(e.session);
  return foundPath(e);
}

int searchLength(TestEngine& e, int start, int destination) {
  requestRoute(e, start, destination);
  searchRoute(e.session);
  return e.conversation.route.routeLength;
}

TEST(RouteSearch, FindsTheCheapestChain) {
  TestEngine e;
  // 1-2-3-4 costs 3 in three links; 1-4 directly costs 5.
  setNetwork(e, 4, {{1, 2, 1}, {1, 4, 5}, {2, 1, 1}, {2, 3, 1}, {3, 2, 1}, {3, 4, 1}, {4, 1, 5}, {4, 3, 1}});
  EXPECT_EQ(search(e, 1, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(search(e, 4, 1), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(search(e, 2, 3), (std::vector<int>{2, 3}));
}

TEST(RouteSearch, EqualCostsGoToTheStationQueuedLast) {
  TestEngine e;
  // 1 reaches 2 and 3 at cost 1, both reach 4 at cost 1. Station 3 is queued
  // after 2, so it is expanded first and gives 4 its predecessor; the later
  // expansion of 2 reaches 4 at the same cost and does not replace it.
  setNetwork(e, 4, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}});
  EXPECT_EQ(search(e, 1, 4), (std::vector<int>{1, 3, 4}));
}

TEST(RouteSearch, AQueuedStationKeepsItsPlaceWhenItsCostFalls) {
  TestEngine e;
  // After 1 and 3 are expanded the open list is 4 (new, at the head) then 2
  // (queued at cost 10 by station 1, lowered to 2 by station 3), both at
  // cost 2: 4 comes first in the list and carries the route to 5.
  setNetwork(e, 5, {{1, 2, 10}, {1, 3, 1}, {2, 5, 1}, {3, 4, 1}, {3, 2, 1}, {4, 5, 1}});
  EXPECT_EQ(search(e, 1, 5), (std::vector<int>{1, 3, 4, 5}));
}

TEST(RouteSearch, OnlyTransitKindsLeadIntoOtherStations) {
  TestEngine e;
  // The second link has kind 1, which is not a transit kind, yet it is accepted because it ends at
  // the destination.
  for (int kind : {0, 2, 3, 6}) {
    setNetwork(e, 3, {{1, 2, 1, kind}, {2, 3, 1, 1}});
    EXPECT_EQ(search(e, 1, 3), (std::vector<int>{1, 2, 3})) << "kind " << kind;
  }
  for (int kind : {1, 4, 5, 7, 255}) {
    // The second link is of transit kind 0 here, so only the first one can make the search fail.
    setNetwork(e, 3, {{1, 2, 1, kind}, {2, 3, 1, 0}});
    EXPECT_EQ(searchLength(e, 1, 3), 999) << "kind " << kind;
    // The same link is usable as the last link, into the destination.
    EXPECT_EQ(search(e, 1, 2), (std::vector<int>{1, 2})) << "kind " << kind;
  }
}

TEST(RouteSearch, ANonTransitLinkIsNotTakenEvenWhenCheaper) {
  TestEngine e;
  // The way over 2 would cost 2, but its first link has kind 1 and does not end at the
  // destination; the route over 3 costs 100 and is taken.
  setNetwork(e, 4, {{1, 2, 1, 1}, {1, 3, 50}, {2, 4, 1}, {3, 4, 50}});
  EXPECT_EQ(search(e, 1, 4), (std::vector<int>{1, 3, 4}));
}

TEST(RouteSearch, StationExclusions) {
  TestEngine e;
  setNetwork(e, 4, {{1, 2, 1}, {1, 3, 5}, {2, 4, 1}, {3, 4, 5}});
  requestRoute(e, 1, 4);
  excludeStation(e, 2);
  searchRoute(e.session);
  EXPECT_EQ(foundPath(e), (std::vector<int>{1, 3, 4}));

  requestRoute(e, 1, 4);
  excludeStation(e, 4);
  searchRoute(e.session);
  EXPECT_EQ(e.conversation.route.routeLength, 999) << "an excluded destination";

  requestRoute(e, 1, 4);
  // An exclusion is checked against the neighbour a link leads to, and the start is not entered
  // over a link on this route.
  excludeStation(e, 1);
  searchRoute(e.session);
  EXPECT_EQ(foundPath(e), (std::vector<int>{1, 2, 4})) << "an excluded start has no effect";
}

TEST(RouteSearch, ALinkExclusionForbidsBothDirections) {
  TestEngine e;
  // The way over 2 costs 2 and beats the direct link at 5, so a direct route shows that the
  // exclusion worked. Each spelling of the link is tried with travel in both directions.
  setNetwork(e, 3, {{1, 2, 1}, {1, 3, 5}, {2, 1, 1}, {2, 3, 1}, {3, 1, 5}, {3, 2, 1}});
  for (auto [from, to] : {std::pair{1, 2}, std::pair{2, 1}}) {
    requestRoute(e, 1, 3);
    excludeLink(e, from, to);
    searchRoute(e.session);
    EXPECT_EQ(foundPath(e), (std::vector<int>{1, 3})) << from << "/" << to;
    requestRoute(e, 3, 1);
    excludeLink(e, from, to);
    searchRoute(e.session);
    EXPECT_EQ(foundPath(e), (std::vector<int>{3, 1})) << from << "/" << to;
  }
  // Void slots (zeroes, half a link) exclude nothing.
  requestRoute(e, 1, 3);
  excludeLink(e, 1, 0);
  excludeLink(e, 0, 2);
  // This counts slot 5 as used while its fields are still zero.
  ++e.conversation.route.routeEntryCount;
  searchRoute(e.session);
  EXPECT_EQ(foundPath(e), (std::vector<int>{1, 2, 3}));
}

TEST(RouteSearch, OutcomesWithoutAPath) {
  TestEngine e;
  setNetwork(e, 3, {{1, 2, 1}, {2, 1, 1}});
  EXPECT_EQ(searchLength(e, 1, 3), 999) << "unreachable";
  // The start already has cost 0, which no link back to it can undercut, so it is never queued as
  // a destination.
  EXPECT_EQ(searchLength(e, 1, 1), 999) << "start is the destination";
  setNetwork(e, 3, {});
  // The 31 set by requestRoute is still there, which tells this case from a failed search with
  // 999.
  EXPECT_EQ(searchLength(e, 1, 2), 31) << "empty link table: no search";
  // A station that starts no link is reached over its incoming link.
  setNetwork(e, 3, {{1, 2, 1}, {2, 3, 1}});
  EXPECT_EQ(search(e, 1, 3), (std::vector<int>{1, 2, 3}));
}

TEST(RouteSearch, CostsOfZeroAndTheLimitOf9999) {
  TestEngine e;
  // The links back also cost 0, but a cost must be lower to replace the old one, so the search
  // does not circle.
  setNetwork(e, 3, {{1, 2, 0}, {2, 1, 0}, {2, 3, 0}, {3, 2, 0}});
  EXPECT_EQ(search(e, 1, 3), (std::vector<int>{1, 2, 3}));

  // A chain of 40 links of cost 255: 39 of them cost 9945, 40 would cost
  // 10200, which is not below 9999.
  std::vector<FixtureLink> chain;
  for (int s = 1; s <= 40; ++s) chain.push_back({s, s + 1, 255});
  setNetwork(e, 41, chain);
  // The length counts stations, both ends included: 39 links give 40.
  EXPECT_EQ(searchLength(e, 1, 40), 40);
  EXPECT_EQ(searchLength(e, 1, 41), 999);
}

TEST(RouteSearch, LinksWithEndsOutsideTheStationTableAreSkipped) {
  TestEngine e;
  // The links with an end outside stations 1 to 3 cost 0, so following one by mistake would look
  // cheaper than the real links at cost 1.
  setNetwork(e, 3, {{-4, 2, 0}, {0, 3, 0}, {1, 0, 0}, {1, -1, 0}, {1, 4, 0}, {1, 32767, 0}, {1, 2, 1},
                 {2, -32768, 0}, {2, 3, 1}, {4, 3, 0}, {9000, 1, 0}});
  EXPECT_EQ(search(e, 1, 3), (std::vector<int>{1, 2, 3}));
  // The table does hold a link from 1 to 4, but there are only three stations.
  EXPECT_EQ(searchLength(e, 1, 4), 999) << "a destination outside the table";
  EXPECT_EQ(searchLength(e, -2, 3), 999) << "a start outside the table";
}

TEST(RouteSearch, ALinkCountBeyondTheTableOrAnEntryCountBeyondTheSlotsIsSafe) {
  TestEngine e;
  setNetwork(e, 3, {{1, 2, 1}, {2, 3, 1}});
  // Both counts now claim more than was filled in: 10000 links where two were set, and 3000
  // entries where there are 50 slots. The slots are zero and exclude nothing, so the route stays
  // 1, 2, 3.
  e.database.linkCount = 10000;
  requestRoute(e, 1, 3);
  e.conversation.route.routeEntryCount = 3000;
  searchRoute(e.session);
  EXPECT_EQ(foundPath(e), (std::vector<int>{1, 2, 3}));
}

// All three searches share one engine, so costs or predecessors left from an earlier search would
// spoil the later ones. The last has no link leaving 4 and must not report the path found before.
TEST(RouteSearch, ARepeatedSearchStartsAfresh) {
  TestEngine e;
  setNetwork(e, 4, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  EXPECT_EQ(search(e, 1, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(search(e, 2, 3), (std::vector<int>{2, 3}));
  EXPECT_EQ(searchLength(e, 4, 1), 999);
}

}  // namespace
