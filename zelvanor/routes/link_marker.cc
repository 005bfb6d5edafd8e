/*
 * Supplies the callsigns and link markers from which a route line is built. stationCallsign
 * overwrites the shared readBuffer on a successful read, so nothing else may rely on its contents
 * across a call. appendLinkMarker is called once per hop, with the same routeQuality carried along
 * the route.
 */
#include "zelvanor/routes/link_marker.h"

#include <cstddef>

#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/stations/database_loader.h"

std::string stationCallsign(int station) {
  StationRecord& buffer = zelvanor.database.readBuffer;
  readStation(station, buffer);
  std::string callsign = buffer.callsign + " ";
  return callsign.substr(0, callsign.find(' '));
}

namespace {

// The marker by the link's status and mode.
std::string markerOf(const LinkRecord& link) {
  if (link.linkStatus <= 1) return " <---> ";
  switch (link.linkMode) {
    case 0: return " <" + decimal(link.linkValue) + "> ";
    case 1:
    case 3: return " <>-X-<> ";
    case 2:
    case 4: return " (" + decimal(link.linkValue) + ") ";
    default: return " < ??? > ";
  }
}

}  // namespace

void appendLinkMarker(int from, int to, double& routeQuality) {
  const StationDatabase& database = zelvanor.database;
  if (from > database.stationCount) return;
  int first = findFirstLink(from);
  if (first < 1) return;
  for (std::size_t k = static_cast<std::size_t>(first); k < database.linkTable.size(); ++k) {
    const LinkRecord& link = database.linkTable[k];
    // The links of one station must stand together in the table: the first foreign fromStation
    // ends the scan.
    if (link.fromStation != from) return;
    if (link.toStation == to) {
      zelvanor.replyBuffer += markerOf(link);
      // The factors multiply over the hops: from 100, a link of cost 51 leaves 100 * 204 / 255 =
      // 80, and a second one 64.
      routeQuality = routeQuality * (255 - link.linkCost) / 255.0;
      return;
    }
  }
}
