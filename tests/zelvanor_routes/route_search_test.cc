// The route search over hand-built link tables.
#include "zelvanor/routes/route_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/link_table.h"
#include "zelvanor/core/globals.h"

namespace {

// A database of `stations` stations and the given links {from, to, cost,
// kind} in table order.
void setNetwork(int stations, const std::vector<FixtureLink>& links) { setLinkTable(stations, linkRecords(links)); }

void requestRoute(int start, int destination) {
  zelvanor.route.routeStartStation = static_cast<std::int16_t>(start);
  zelvanor.route.routeDestinationStation = static_cast<std::int16_t>(destination);
  zelvanor.route.routeEntryCount = 2;
  zelvanor.route.routeLength = 31;
}

void excludeStation(int station) {
  RouteRequest& r = zelvanor.route;
  std::size_t slot = static_cast<std::size_t>(++r.routeEntryCount);
  r.excludedStation[slot] = static_cast<std::int16_t>(station);
}

void excludeLink(int from, int to) {
  RouteRequest& r = zelvanor.route;
  std::size_t slot = static_cast<std::size_t>(++r.routeEntryCount);
  r.excludedLinkFrom[slot] = static_cast<std::int16_t>(from);
  r.excludedLinkTo[slot] = static_cast<std::int16_t>(to);
}

std::vector<int> foundPath() {
  std::vector<int> path;
  for (int i = 1; i <= zelvanor.route.routeLength; ++i) {
    path.push_back(zelvanor.route.routePath[static_cast<std::size_t>(i)]);
  }
  return path;
}

std::vector<int> search(int start, int destination) {
  requestRoute(start, destination);
  searchRoute();
  return foundPath();
}

int searchLength(int start, int destination) {
  requestRoute(start, destination);
  searchRoute();
  return zelvanor.route.routeLength;
}

TEST(RouteSearch, FindsTheCheapestChain) {
  // 1-2-3-4 costs 3 in three links; 1-4 directly costs 5.
  setNetwork(4, {{1, 2, 1}, {1, 4, 5}, {2, 1, 1}, {2, 3, 1}, {3, 2, 1}, {3, 4, 1}, {4, 1, 5}, {4, 3, 1}});
  EXPECT_EQ(search(1, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(search(4, 1), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(search(2, 3), (std::vector<int>{2, 3}));
}

TEST(RouteSearch, EqualCostsGoToTheStationQueuedLast) {
  // 1 reaches 2 and 3 at cost 1, both reach 4 at cost 1. Station 3 is queued
  // after 2, so it is expanded first and gives 4 its predecessor; the later
  // expansion of 2 reaches 4 at the same cost and does not replace it.
  setNetwork(4, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}});
  EXPECT_EQ(search(1, 4), (std::vector<int>{1, 3, 4}));
}

TEST(RouteSearch, AQueuedStationKeepsItsPlaceWhenItsCostFalls) {
  // After 1 and 3 are expanded the open list is 4 (new, at the head) then 2
  // (queued at cost 10 by station 1, lowered to 2 by station 3), both at
  // cost 2: 4 comes first in the list and carries the route to 5.
  setNetwork(5, {{1, 2, 10}, {1, 3, 1}, {2, 5, 1}, {3, 4, 1}, {3, 2, 1}, {4, 5, 1}});
  EXPECT_EQ(search(1, 5), (std::vector<int>{1, 3, 4, 5}));
}

TEST(RouteSearch, OnlyTransitKindsLeadIntoOtherStations) {
  for (int kind : {0, 2, 3, 6}) {
    setNetwork(3, {{1, 2, 1, kind}, {2, 3, 1, 1}});
    EXPECT_EQ(search(1, 3), (std::vector<int>{1, 2, 3})) << "kind " << kind;
  }
  for (int kind : {1, 4, 5, 7, 255}) {
    setNetwork(3, {{1, 2, 1, kind}, {2, 3, 1, 0}});
    EXPECT_EQ(searchLength(1, 3), 999) << "kind " << kind;
    // The same link is usable as the last link, into the destination.
    EXPECT_EQ(search(1, 2), (std::vector<int>{1, 2})) << "kind " << kind;
  }
}

TEST(RouteSearch, ANonTransitLinkIsNotTakenEvenWhenCheaper) {
  setNetwork(4, {{1, 2, 1, 1}, {1, 3, 50}, {2, 4, 1}, {3, 4, 50}});
  EXPECT_EQ(search(1, 4), (std::vector<int>{1, 3, 4}));
}

TEST(RouteSearch, StationExclusions) {
  setNetwork(4, {{1, 2, 1}, {1, 3, 5}, {2, 4, 1}, {3, 4, 5}});
  requestRoute(1, 4);
  excludeStation(2);
  searchRoute();
  EXPECT_EQ(foundPath(), (std::vector<int>{1, 3, 4}));

  requestRoute(1, 4);
  excludeStation(4);
  searchRoute();
  EXPECT_EQ(zelvanor.route.routeLength, 999) << "an excluded destination";

  requestRoute(1, 4);
  excludeStation(1);
  searchRoute();
  EXPECT_EQ(foundPath(), (std::vector<int>{1, 2, 4})) << "an excluded start has no effect";
}

TEST(RouteSearch, ALinkExclusionForbidsBothDirections) {
  setNetwork(3, {{1, 2, 1}, {1, 3, 5}, {2, 1, 1}, {2, 3, 1}, {3, 1, 5}, {3, 2, 1}});
  for (auto [from, to] : {std::pair{1, 2}, std::pair{2, 1}}) {
    requestRoute(1, 3);
    excludeLink(from, to);
    searchRoute();
    EXPECT_EQ(foundPath(), (std::vector<int>{1, 3})) << from << "/" << to;
    requestRoute(3, 1);
    excludeLink(from, to);
    searchRoute();
    EXPECT_EQ(foundPath(), (std::vector<int>{3, 1})) << from << "/" << to;
  }
  // Void slots (zeroes, half a link) exclude nothing.
  requestRoute(1, 3);
  excludeLink(1, 0);
  excludeLink(0, 2);
  ++zelvanor.route.routeEntryCount;
  searchRoute();
  EXPECT_EQ(foundPath(), (std::vector<int>{1, 2, 3}));
}

TEST(RouteSearch, OutcomesWithoutAPath) {
  setNetwork(3, {{1, 2, 1}, {2, 1, 1}});
  EXPECT_EQ(searchLength(1, 3), 999) << "unreachable";
  EXPECT_EQ(searchLength(1, 1), 999) << "start is the destination";
  setNetwork(3, {});
  EXPECT_EQ(searchLength(1, 2), 31) << "empty link table: no search";
  // A station that starts no link is reached over its incoming link.
  setNetwork(3, {{1, 2, 1}, {2, 3, 1}});
  EXPECT_EQ(search(1, 3), (std::vector<int>{1, 2, 3}));
}

TEST(RouteSearch, CostsOfZeroAndTheLimitOf9999) {
  setNetwork(3, {{1, 2, 0}, {2, 1, 0}, {2, 3, 0}, {3, 2, 0}});
  EXPECT_EQ(search(1, 3), (std::vector<int>{1, 2, 3}));

  // A chain of 40 links of cost 255: 39 of them cost 9945, 40 would cost
  // 10200, which is not below 9999.
  std::vector<FixtureLink> chain;
  for (int s = 1; s <= 40; ++s) chain.push_back({s, s + 1, 255});
  setNetwork(41, chain);
  EXPECT_EQ(searchLength(1, 40), 40);
  EXPECT_EQ(searchLength(1, 41), 999);
}

TEST(RouteSearch, LinksWithEndsOutsideTheStationTableAreSkipped) {
  setNetwork(3, {{-4, 2, 0}, {0, 3, 0}, {1, 0, 0}, {1, -1, 0}, {1, 4, 0}, {1, 32767, 0}, {1, 2, 1},
                 {2, -32768, 0}, {2, 3, 1}, {4, 3, 0}, {9000, 1, 0}});
  EXPECT_EQ(search(1, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(searchLength(1, 4), 999) << "a destination outside the table";
  EXPECT_EQ(searchLength(-2, 3), 999) << "a start outside the table";
}

TEST(RouteSearch, ALinkCountBeyondTheTableOrAnEntryCountBeyondTheSlotsIsSafe) {
  setNetwork(3, {{1, 2, 1}, {2, 3, 1}});
  zelvanor.database.linkCount = 10000;
  requestRoute(1, 3);
  zelvanor.route.routeEntryCount = 3000;
  searchRoute();
  EXPECT_EQ(foundPath(), (std::vector<int>{1, 2, 3}));
}

TEST(RouteSearch, ARepeatedSearchStartsAfresh) {
  setNetwork(4, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  EXPECT_EQ(search(1, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(search(2, 3), (std::vector<int>{2, 3}));
  EXPECT_EQ(searchLength(4, 1), 999);
}

}  // namespace
