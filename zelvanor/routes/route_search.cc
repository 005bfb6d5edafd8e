// The least-cost route search over the link table.
//
// A least-cost search with an unsorted open list threaded through the queue
// links of the stations. New stations go to the head of the list, and the
// next station is the first of the cheapest in list order, so ties go to
// the station queued last. That order decides which of several equally
// cheap routes is found, so it must stay as it is.
#include "zelvanor/routes/route_search.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zelvanor/core/globals.h"

namespace {

constexpr int kNoWay = 9999;
constexpr int kNoRoute = 999;

bool isTransitKind(std::uint8_t kind) { return kind == 0 || kind == 2 || kind == 3 || kind == 6; }

// True when slots 3..routeEntryCount forbid the link from `current` into
// `neighbour` (a station exclusion of the neighbour, or a link exclusion of
// the pair in either direction).
bool isForbidden(const RouteRequest& request, int current, int neighbour) {
  int lastSlot = std::min<int>(request.routeEntryCount, kRouteSlots);
  for (int j = 3; j <= lastSlot; ++j) {
    std::size_t s = static_cast<std::size_t>(j);
    if (request.excludedStation[s] == neighbour) return true;
    if (request.excludedLinkFrom[s] == neighbour && request.excludedLinkTo[s] == current) return true;
    if (request.excludedLinkFrom[s] == current && request.excludedLinkTo[s] == neighbour) return true;
  }
  return false;
}

}  // namespace

void searchRoute() {
  RouteRequest& request = zelvanor.route;
  const StationDatabase& database = zelvanor.database;
  const std::vector<LinkRecord>& links = database.linkTable;
  // Links 1..linkCount, as far as the table really holds them.
  int linkCount = std::min<int>(database.linkCount, static_cast<int>(links.size()) - 1);
  if (linkCount < 1) return;

  int stationCount = std::max<int>(database.stationCount, 0);
  int start = request.routeStartStation;
  int destination = request.routeDestinationStation;
  if (start < 1 || start > stationCount || destination < 1 || destination > stationCount) {
    request.routeLength = kNoRoute;
    return;
  }
  auto inRange = [&](int station) { return station >= 1 && station <= stationCount; };
  std::size_t tableSize = static_cast<std::size_t>(stationCount) + 1;

  // First link of every station that starts one; a link whose fromStation
  // lies outside the station table belongs to no station.
  std::vector<int> firstLink(tableSize, 0);
  for (int k = 1; k <= linkCount; ++k) {
    int from = links[static_cast<std::size_t>(k)].fromStation;
    if (from != links[static_cast<std::size_t>(k - 1)].fromStation && inRange(from)) {
      firstLink[static_cast<std::size_t>(from)] = k;
    }
  }

  std::vector<int> routeCost(tableSize, kNoWay);
  std::vector<int> predecessor(tableSize, 0);
  std::vector<int> queueLink(tableSize, 0);
  auto at = [](std::vector<int>& values, int station) -> int& { return values[static_cast<std::size_t>(station)]; };
  at(routeCost, start) = 0;
  at(queueLink, start) = -1;
  int current = start;

  for (;;) {
    // Expand the current station.
    for (int k = at(firstLink, current); k >= 1 && k <= linkCount; ++k) {
      const LinkRecord& link = links[static_cast<std::size_t>(k)];
      if (link.fromStation != current) break;
      int neighbour = link.toStation;
      if (!inRange(neighbour)) continue;
      bool usable = !isForbidden(request, current, neighbour) &&
                    (neighbour == destination || isTransitKind(link.linkKind));
      int candidate = usable ? link.linkCost + at(routeCost, current) : kNoWay;
      if (candidate < at(routeCost, neighbour)) {
        at(routeCost, neighbour) = candidate;
        at(predecessor, neighbour) = current;
        if (at(queueLink, neighbour) == 0) {
          at(queueLink, neighbour) = at(queueLink, start);
          at(queueLink, start) = neighbour;
        }
      }
    }
    if (at(queueLink, start) < 0) {
      request.routeLength = kNoRoute;
      return;
    }
    // The first of the cheapest stations in list order; unlink it.
    int best = at(queueLink, start);
    int bestBefore = start;
    for (int before = best, s = at(queueLink, best); s > 0; before = s, s = at(queueLink, s)) {
      if (at(routeCost, s) < at(routeCost, best)) {
        best = s;
        bestBefore = before;
      }
    }
    at(queueLink, bestBefore) = at(queueLink, best);
    current = best;
    if (current == destination) break;
  }

  // The path, from the predecessors back to the start. Every station on it
  // was closed with a cost below 9999, so the chain ends at the start; the
  // step limit only guards against a table that is not what it seems.
  std::vector<std::int16_t> reversed;
  for (int s = destination; s != start; s = at(predecessor, s)) {
    if (!inRange(s) || static_cast<int>(reversed.size()) >= stationCount) {
      request.routeLength = kNoRoute;
      return;
    }
    reversed.push_back(static_cast<std::int16_t>(s));
  }
  reversed.push_back(static_cast<std::int16_t>(start));
  request.routePath.assign(1, 0);
  request.routePath.insert(request.routePath.end(), reversed.rbegin(), reversed.rend());
  request.routeLength = static_cast<std::int16_t>(reversed.size());
}
