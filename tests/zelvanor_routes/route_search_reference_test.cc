// The route search against a plain rendering of its steps (a walk of the
// whole open list for every choice, exclusion slots checked one by one), on
// random networks full of equal costs, so that every tie the list order
// decides is compared: the search stops its walks early and marks excluded
// stations in a table, and must still find exactly the same routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/data_directory.h"
#include "tests/support/link_table.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_search.h"

namespace {

bool isTransit(int kind) { return kind == 0 || kind == 2 || kind == 3 || kind == 6; }

bool forbidden(const RouteRequest& r, int current, int neighbour) {
  for (std::size_t j = 3; j <= static_cast<std::size_t>(std::min<int>(r.routeEntryCount, kRouteSlots)); ++j) {
    if (r.excludedStation[j] == neighbour) return true;
    if (r.excludedLinkFrom[j] == neighbour && r.excludedLinkTo[j] == current) return true;
    if (r.excludedLinkFrom[j] == current && r.excludedLinkTo[j] == neighbour) return true;
  }
  return false;
}

// The search in its plainest form, one step at a time, with nothing left out for speed; gives the path, or {999} when there is none.
std::vector<int> referenceSearch(TestEngine& e) {
  const RouteRequest& r = e.conversation.route;
  StationDatabase& db = e.database;
  const int n = db.stationCount;
  const int linkCount = db.linkCount;
  const int start = r.routeStartStation;
  const int destination = r.routeDestinationStation;
  std::vector<int> firstLink(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int> cost(firstLink.size(), 9999), before(firstLink.size(), 0), queue(firstLink.size(), 0);
  auto at = [](std::vector<int>& v, int s) -> int& { return v[static_cast<std::size_t>(s)]; };
  std::vector<LinkRecord> table(static_cast<std::size_t>(linkCount) + 1);
  for (int k = 1; k <= linkCount; ++k) db.readLink(k, table[static_cast<std::size_t>(k)]);
  for (int k = 1; k <= linkCount; ++k) {
    if (table[static_cast<std::size_t>(k)].fromStation != table[static_cast<std::size_t>(k) - 1].fromStation)
      at(firstLink, table[static_cast<std::size_t>(k)].fromStation) = k;
  }
  at(cost, start) = 0;
  at(queue, start) = -1;
  int current = start;
  for (;;) {
    for (int k = at(firstLink, current); k >= 1 && k <= linkCount; ++k) {
      const LinkRecord& link = table[static_cast<std::size_t>(k)];
      if (link.fromStation != current) break;
      int neighbour = link.toStation;
      bool usable = !forbidden(r, current, neighbour) && (neighbour == destination || isTransit(link.linkKind));
      int candidate = usable ? link.linkCost + at(cost, current) : 9999;
      if (candidate < at(cost, neighbour)) {
        at(cost, neighbour) = candidate;
        at(before, neighbour) = current;
        if (at(queue, neighbour) == 0) {
          at(queue, neighbour) = at(queue, start);
          at(queue, start) = neighbour;
        }
      }
    }
    if (at(queue, start) < 0) return {999};
    int best = at(queue, start), bestBefore = start;
    for (int prev = best, s = at(queue, best); s > 0; prev = s, s = at(queue, s)) {
      if (at(cost, s) < at(cost, best)) {
        best = s;
        bestBefore = prev;
      }
    }
    at(queue, bestBefore) = at(queue, best);
    current = best;
    if (current == destination) break;
  }
  std::vector<int> path;
  for (int s = destination; s != start; s = at(before, s)) path.insert(path.begin(), s);
  path.insert(path.begin(), start);
  return path;
}

std::vector<int> searchedPath(TestEngine& e) {
  searchRoute(e.session);
  const RouteRequest& r = e.conversation.route;
  if (r.routeLength == 999) return {999};
  std::vector<int> path;
  for (int i = 1; i <= r.routeLength; ++i) path.push_back(r.routePath[static_cast<std::size_t>(i)]);
  return path;
}

struct Network {
  int stations;
  int links;     // link pairs
  int maxCost;   // small costs make many ties
  int exclusions;
};

// Random links (both directions, the reverse sometimes of another kind or
// cost), sorted by fromStation as the table is.
void buildNetwork(TestEngine& e, const Network& shape, std::mt19937& random) {
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<LinkRecord> links;
  for (int i = 0; i < shape.links; ++i) {
    LinkRecord there;
    there.fromStation = static_cast<std::int16_t>(1 + below(shape.stations));
    there.toStation = static_cast<std::int16_t>(1 + below(shape.stations));
    there.linkCost = static_cast<std::uint8_t>(below(shape.maxCost + 1));
    there.linkKind = static_cast<std::uint8_t>(below(4) == 0 ? below(8) : 0);
    LinkRecord back = there;
    std::swap(back.fromStation, back.toStation);
    if (below(3) == 0) back.linkCost = static_cast<std::uint8_t>(below(shape.maxCost + 1));
    links.push_back(there);
    links.push_back(back);
  }
  setLinkTable(e.database, shape.stations, inTableOrder(links));
}

void requestRandomRoute(TestEngine& e, const Network& shape, std::mt19937& random) {
  auto station = [&] { return static_cast<std::int16_t>(1 + random() % static_cast<unsigned>(shape.stations)); };
  RouteRequest& r = e.conversation.route;
  r.excludedStation.fill(0);
  r.excludedLinkFrom.fill(0);
  r.excludedLinkTo.fill(0);
  r.routeStartStation = station();
  r.routeDestinationStation = station();
  r.routeEntryCount = static_cast<std::int16_t>(2 + shape.exclusions);
  for (std::size_t j = 3; j <= static_cast<std::size_t>(r.routeEntryCount); ++j) {
    if (random() % 2 == 0) {
      r.excludedStation[j] = station();
    } else {
      r.excludedLinkFrom[j] = station();
      r.excludedLinkTo[j] = station();
    }
  }
  r.routeLength = 31;
}

TEST(RouteSearchReference, SameRoutesAsTheWalkOfTheWholeList) {
  TestEngine e;
  const Network shapes[] = {
      {8, 12, 1, 0},   {20, 40, 0, 0},    {30, 60, 2, 2},    {60, 150, 3, 0},
      {200, 400, 5, 4}, {500, 1500, 255, 0}, {1000, 2500, 20, 48},
  };
  std::mt19937 random(20261222);
  int routesFound = 0;
  for (const Network& shape : shapes) {
    for (int network = 0; network < 6; ++network) {
      buildNetwork(e, shape, random);
      for (int request = 0; request < 15; ++request) {
        requestRandomRoute(e, shape, random);
        std::vector<int> expected = referenceSearch(e);
        if (expected.size() > 1) ++routesFound;
        ASSERT_EQ(searchedPath(e), expected)
            << "stations " << shape.stations << " from " << e.conversation.route.routeStartStation << " to "
            << e.conversation.route.routeDestinationStation;
      }
    }
  }
  EXPECT_GT(routesFound, 200);  // the comparison saw routes, not only failures
}

}  // namespace
