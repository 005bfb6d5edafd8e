// The exclusion entries of the route request and the least-cost route
// search over the link table.
//
// An entry is parsed into a slot of the request; Zelvanor.N_V, the sysop's
// exclusion file, adds one entry a line after those of the query.
//
// A least-cost search with an unsorted open list threaded through the queue
// links of the stations. New stations go to the head of the list, and the
// next station is the first of the cheapest in list order, so ties go to
// the station queued last. That order decides which of several equally
// cheap routes is found, so it must stay as it is.
//
// The search needs every link: it reads the link records in one pass, in
// blocks through one buffer, and keeps what it uses of them in the
// request's tables. The working values live in the request's RouteSearchTables, indexed by
// station number, so a search allocates nothing once they have grown to the
// database's size. The two values the walk of the open list reads for every
// station, its cost and its queue link, stand side by side, four bytes a
// station.
//
// The walk stops early without changing the choice: a count of the open
// stations of each cost gives the least cost in the list, and the first
// station of that cost in list order is the one a walk to the end with
// strict comparisons takes. The least cost never falls during a search
// (links cost 0 or more, and every new cost is the cost of the station just
// chosen plus a link), so finding it costs one pass over the counts. And
// while it stays the same, a walk goes on where the last one stopped.
#include "zelvanor/routes/route_search.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/first_link_search.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/station_records.h"

namespace {

constexpr int kNoWay = 9999;
constexpr int kNoRoute = 999;

bool isTransitKind(std::uint8_t kind) { return kind == 0 || kind == 2 || kind == 3 || kind == 6; }

using OpenValues = RouteSearchTables::OpenValues;

// `text` cut or padded with blanks to `width` characters.
std::string fitted(std::string_view text, std::size_t width) {
  return padRight(text.substr(0, std::min(text.size(), width)), width);
}

// What the exclusion slots say about a station: the route must not enter
// it, or it is one end of some excluded link.
constexpr std::uint8_t kExcludedStation = 1;
constexpr std::uint8_t kExcludedLinkEnd = 2;

// Marks the stations that slots 3..lastSlot name; numbers outside the
// station table are never a neighbour or the current station, so they need
// no mark.
void markExclusions(RouteSearchTables& tables, const RouteRequest& request, int lastSlot, int stationCount) {
  std::fill_n(tables.exclusion.data(), static_cast<std::size_t>(stationCount) + 1, std::uint8_t{0});
  auto mark = [&tables, stationCount](int station, std::uint8_t what) {
    if (station >= 1 && station <= stationCount) tables.exclusion[static_cast<std::size_t>(station)] |= what;
  };
  for (int j = 3; j <= lastSlot; ++j) {
    std::size_t s = static_cast<std::size_t>(j);
    mark(request.excludedStation[s], kExcludedStation);
    mark(request.excludedLinkFrom[s], kExcludedLinkEnd);
    mark(request.excludedLinkTo[s], kExcludedLinkEnd);
  }
}

// True when slots 3..lastSlot forbid the link from `current` into
// `neighbour`: a station exclusion of the neighbour, or a link exclusion of
// the pair in either direction. The marks decide most links at once; only a
// link between two ends of excluded links needs the slots themselves.
bool isForbidden(const std::uint8_t* exclusion, const RouteRequest& request, int lastSlot, int current,
                 int neighbour) {
  std::uint8_t toMark = exclusion[neighbour];
  if (toMark & kExcludedStation) return true;
  if (!(toMark & kExcludedLinkEnd) || !(exclusion[current] & kExcludedLinkEnd)) return false;
  for (int j = 3; j <= lastSlot; ++j) {
    std::size_t s = static_cast<std::size_t>(j);
    if (request.excludedLinkFrom[s] == neighbour && request.excludedLinkTo[s] == current) return true;
    if (request.excludedLinkFrom[s] == current && request.excludedLinkTo[s] == neighbour) return true;
  }
  return false;
}

// The first of the cheapest stations of the open list in list order, by a
// walk to its end; the list is not empty.
void cheapestByFullWalk(const OpenValues* open, int start, int& best, int& bestBefore) {
  best = open[start].queueLink;
  bestBefore = start;
  for (int before = best, s = open[best].queueLink; s > 0; before = s, s = open[s].queueLink) {
    if (open[s].routeCost < open[best].routeCost) {
      best = s;
      bestBefore = before;
    }
  }
}

// Reads link records 1..L into `links` (entry 0 a spare from station 0);
// gives how many could be read, fewer when the file ends before them.
int readSearchLinks(StationDatabase& database, std::vector<RouteSearchTables::SearchLink>& links) {
  constexpr int kBlockLinks = 32768 / static_cast<int>(kLinkRecordSize);
  unsigned char block[kBlockLinks * kLinkRecordSize];
  links.resize(static_cast<std::size_t>(database.linkCount) + 1);
  links[0] = {0, 0, 0, 0};
  int read = 0;
  while (read < database.linkCount) {
    const int got = database.readLinks(read + 1, kBlockLinks, block);
    for (int i = 0; i < got; ++i) {
      const unsigned char* record = block + static_cast<std::size_t>(i) * kLinkRecordSize;
      links[static_cast<std::size_t>(read + 1 + i)] = {linkFromStationIn(record), linkToStationIn(record),
                                                      linkKindIn(record), linkCostIn(record)};
    }
    read += got;
    if (got < kBlockLinks) break;
  }
  links.resize(static_cast<std::size_t>(read) + 1);
  return read;
}

}  // namespace

bool parseRouteEntry(Session& s, std::string_view entry, int slot) {
  if (slot < 1 || slot > kRouteSlots) return true;
  RouteRequest& request = s.conversation.route;
  std::size_t at = static_cast<std::size_t>(slot);
  std::string field = fitted(entry, 19);
  std::size_t slash = field.find('/');
  if (slash == std::string::npos) {
    request.excludedStation[at] = findStation(s, field.substr(0, 9));
    request.excludedLinkFrom[at] = 0;
    request.excludedLinkTo[at] = 0;
    return request.excludedStation[at] == 0;
  }
  // The second callsign is what follows the "/" inside the field; after a
  // first callsign of 10 or more characters it is short and never found.
  request.excludedStation[at] = 0;
  request.excludedLinkFrom[at] = findStation(s, fitted(field.substr(0, slash), 9));
  request.excludedLinkTo[at] = findStation(s, field.substr(slash + 1, 9));
  return request.excludedLinkFrom[at] == 0 || request.excludedLinkTo[at] == 0;
}

void appendRouteEntry(Session& s, std::string_view entry) {
  RouteRequest& request = s.conversation.route;
  // Exclusions live in slots 3..50; with every slot in use the entry is dropped.
  if (request.routeEntryCount < 2 || request.routeEntryCount >= kRouteSlots) return;
  if (!parseRouteEntry(s, entry, request.routeEntryCount + 1)) ++request.routeEntryCount;
}

void readExclusionFile(Session& s) {
  TextReader file;
  if (file.open(std::string(s.settings.dataDirectory.view()) + "Zelvanor.N_V") != 0) return;
  Text255 line;
  while (file.readLine(line)) appendRouteEntry(s, line.view());
  if (file.error() != 0) s.conversation.ioError = file.error();
}

void searchRoute(Session& session) {
  RouteRequest& request = session.conversation.route;
  StationDatabase& database = session.database;
  if (database.linkCount < 1) return;

  const int stationCount = std::max<int>(database.stationCount, 0);
  const int start = request.routeStartStation;
  const int destination = request.routeDestinationStation;
  if (start < 1 || start > stationCount || destination < 1 || destination > stationCount) {
    request.routeLength = kNoRoute;
    return;
  }
  auto inRange = [stationCount](int station) { return station >= 1 && station <= stationCount; };
  const std::size_t tableSize = static_cast<std::size_t>(stationCount) + 1;
  const int lastSlot = std::min<int>(request.routeEntryCount, kRouteSlots);
  const bool anyExclusion = lastSlot >= 3;
  RouteSearchTables& tables = request.searchTables;
  // Links 1..linkCount, as far as the file still holds them.
  const int linkCount = readSearchLinks(database, tables.links);
  const RouteSearchTables::SearchLink* links = tables.links.data();
  if (tables.open.size() < tableSize) {
    tables.open.resize(tableSize);
    tables.predecessor.resize(tableSize);
    tables.firstLink.resize(tableSize);
    tables.exclusion.resize(tableSize);
  }
  tables.openCount.resize(kNoWay);
  if (anyExclusion) markExclusions(tables, request, lastSlot, stationCount);
  const std::uint8_t* exclusion = tables.exclusion.data();
  int* openCount = tables.openCount.data();

  // First link of every station that starts one; a link whose fromStation
  // lies outside the station table belongs to no station.
  std::int16_t* firstLink = tables.firstLink.data();
  std::fill_n(firstLink, tableSize, std::int16_t{0});
  for (int k = 1; k <= linkCount; ++k) {
    int from = links[k].fromStation;
    if (from != links[k - 1].fromStation && inRange(from)) {
      firstLink[from] = static_cast<std::int16_t>(k);
    }
  }

  OpenValues* open = tables.open.data();
  std::int16_t* predecessor = tables.predecessor.data();
  std::fill_n(open, tableSize, OpenValues{kNoWay, 0});
  std::fill_n(predecessor, tableSize, std::int16_t{0});
  std::fill_n(openCount, kNoWay, 0);
  open[start] = OpenValues{0, -1};
  int current = start;
  int leastCost = 0;
  // Every station in the list before `resumeAfter` (the start: none) costs
  // more than leastCost, so a walk for a station of that cost can begin
  // there.
  std::ptrdiff_t resumeAfter = start;

  for (;;) {
    // Expand the current station.
    const int currentCost = open[current].routeCost;
    bool leastCostGiven = false;  // a link of cost 0 gave a station the current cost
    for (int k = firstLink[current]; k >= 1 && k <= linkCount; ++k) {
      const RouteSearchTables::SearchLink& link = links[k];
      if (link.fromStation != current) break;
      const int neighbour = link.toStation;
      if (!inRange(neighbour)) continue;
      bool usable = (neighbour == destination || isTransitKind(link.linkKind)) &&
                    !(anyExclusion && isForbidden(exclusion, request, lastSlot, current, neighbour));
      int candidate = usable ? link.linkCost + currentCost : kNoWay;
      OpenValues& to = open[neighbour];
      if (candidate < to.routeCost) {
        // Only open stations get cheaper: a closed one costs no more than
        // the current station.
        if (to.queueLink != 0) --openCount[to.routeCost];
        ++openCount[candidate];
        leastCostGiven |= candidate == currentCost;
        to.routeCost = static_cast<std::int16_t>(candidate);
        predecessor[neighbour] = static_cast<std::int16_t>(current);
        if (to.queueLink == 0) {
          to.queueLink = open[start].queueLink;
          open[start].queueLink = static_cast<std::int16_t>(neighbour);
        }
      }
    }
    if (open[start].queueLink < 0) {
      request.routeLength = kNoRoute;
      return;
    }
    // The first of the cheapest stations in list order; unlink it. No
    // open station costs less than leastCost, so the walk stops at the
    // first station of that cost: the rest of the list cannot change the
    // choice. While the least cost stays the same, the stations the last
    // walk passed still cost more, and so do the stations the expansion
    // queued or made cheaper, unless a link of cost 0 gave one of them the
    // least cost: only then, or when the least cost rises, does the walk
    // begin at the head again.
    const int previousLeastCost = leastCost;
    while (leastCost < kNoWay && openCount[leastCost] == 0) ++leastCost;
    if (leastCost != previousLeastCost || leastCostGiven) resumeAfter = start;
    // Full-width indexes keep the walk free of conversions between hops.
    auto walkFrom = [open, leastCost](std::ptrdiff_t from, std::ptrdiff_t& before) {
      before = from;
      std::ptrdiff_t s = open[from].queueLink;
      while (s > 0 && open[s].routeCost != leastCost) {
        before = s;
        s = open[s].queueLink;
      }
      return s;
    };
    std::ptrdiff_t before = start;
    std::ptrdiff_t found = walkFrom(resumeAfter, before);
    // Not found only if the counts were wrong: then the walk to the end.
    if (found <= 0 && resumeAfter != start) found = walkFrom(start, before);
    int bestBefore = static_cast<int>(before);
    int best = static_cast<int>(found);
    if (best <= 0) cheapestByFullWalk(open, start, best, bestBefore);
    --openCount[open[best].routeCost];
    open[bestBefore].queueLink = open[best].queueLink;
    resumeAfter = bestBefore;
    current = best;
    if (current == destination) break;
  }

  // The path, from the predecessors back to the start. Every station on it
  // was closed with a cost below 9999, so the chain ends at the start; the
  // step limit only guards against a table that is not what it seems.
  int length = 1;
  for (int s = destination; s != start; s = predecessor[s]) {
    if (!inRange(s) || length > stationCount) {
      request.routeLength = kNoRoute;
      return;
    }
    ++length;
  }
  request.routePath.resize(static_cast<std::size_t>(length) + 1);
  request.routePath[0] = 0;
  int i = length;
  for (int s = destination; i >= 1; s = predecessor[s]) {
    request.routePath[static_cast<std::size_t>(i--)] = static_cast<std::int16_t>(s);
  }
  request.routeLength = static_cast<std::int16_t>(length);
}

int searchedLink(const RouteRequest& request, int from, int to) {
  const std::vector<RouteSearchTables::SearchLink>& links = request.searchTables.links;
  const int n = static_cast<int>(links.size()) - 1;
  // Entries 0..n as read, n + 1 the spare after them.
  auto fromStationAt = [&](int k) -> std::int16_t { return k <= n ? links[static_cast<std::size_t>(k)].fromStation : 0; };
  const int first = firstLinkSearch(n, from, [&](int k, std::int16_t& station) {
    station = fromStationAt(k);
    return true;
  });
  if (first < 1) return 0;
  for (int k = first; fromStationAt(k) == from; ++k)
    if (links[static_cast<std::size_t>(k)].toStation == to) return k;
  return 0;
}
