// The words of the map in the chosen language: numbered messages of
// zelvanor's language files where one fits (station kinds, link states, the
// route texts), else English. A message counts as missing when the file has
// no such line, or the line is empty or a lone "-". Reads the language file
// once per message while the labels are built; cannot fail.
#pragma once

#include <cstdint>
#include <string>

#include "tools/zelvmap/map_style.h"
#include "zelvanor/core/messages.h"

struct MapLabels {
  std::string kind[kKindClasses];     // station kinds, code page 437
  std::string state[kStateClasses];   // link states
  std::string title;                  // "Station network"
  std::string databaseDate;           // "as of [date]"
  std::string unlocated;              // heading of the stations without a usable locator
  std::string baud;                   // unit after a baud rate
  std::string stations, links, scale, north;
  std::string start, destination, excluded, findRoute, noRoute, notFound, routeHeader;
  std::string clickHint;
};

MapLabels mapLabels(MessageCatalog& messages);
// Zelvanor.FST's time stamp as YYYY-MM-DD (UTC).
std::string databaseDate(std::int64_t seconds);
