// The route request and the result of the route search, kept in the
// program's globals (zelvanor/core/globals.h, member `route`).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kRouteSlots = 50;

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
};
