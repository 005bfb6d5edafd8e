// The route request and the result of the route search, kept in the
// conversation (zelvanor/core/conversation.h, member `route`).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kRouteSlots = 50;

// The working values of the route search, indexed by station number: a
// station's cost and queue link side by side (four bytes a station, which
// the walk of the open list reads for every station), its predecessor, its
// first link and its exclusion marks, and the count of open stations of
// each cost below 9999; and what the search uses of the link records,
// 1..L as read for this search (0 is a spare from station 0). Kept with
// the request, so a conversation that asks for many routes allocates them
// once.
struct RouteSearchTables {
  struct SearchLink {
    std::int16_t fromStation;
    std::int16_t toStation;
    std::uint8_t linkKind;
    std::uint8_t linkCost;
  };
  struct OpenValues {
    std::int16_t routeCost;
    std::int16_t queueLink;  // 0 never queued, -1 end of the open list, else the next station
  };
  std::vector<OpenValues> open;
  std::vector<std::int16_t> predecessor;
  std::vector<std::int16_t> firstLink;  // 0 = the station starts no link
  std::vector<std::uint8_t> exclusion;
  std::vector<int> openCount;
  std::vector<SearchLink> links;
};

struct RouteRequest {
  std::int16_t routeStartStation = 0;
  std::int16_t routeDestinationStation = 0;
  std::int16_t routeEntryCount = 0;
  // Slots 1..50; index 0 unused.
  std::array<std::int16_t, kRouteSlots + 1> excludedStation{};
  std::array<std::int16_t, kRouteSlots + 1> excludedLinkFrom{};
  std::array<std::int16_t, kRouteSlots + 1> excludedLinkTo{};
  // Result of the search: slots 1..routeLength; 31 = no search made, 999 = no route.
  std::vector<std::int16_t> routePath;
  std::int16_t routeLength = 31;
  RouteSearchTables searchTables;
};
