/*
 * Reads stations and links for a printed route; appendLinkMarker joins the lookup of routeLink
 * with the text of linkMarker and lowers the running quality.
 */
#include "zelvanor/routes/link_marker.h"

#include <cstddef>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"

std::string stationCallsign(Session& s, int station) {
  // Overwrites readBuffer, so a record kept there is lost after this call.
  readStation(s, station, s.conversation.readBuffer);
  return shownCallsign(s.conversation.readBuffer);
}

std::string shownCallsign(const StationRecord& record) {
  std::string callsign = record.callsign + " ";
  return callsign.substr(0, callsign.find(' '));
}

std::string linkMarker(const LinkRecord& link) {
  // Status is tested before mode, so with status 0 or 1 the mode has no effect.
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

std::optional<LinkRecord> routeLink(StationDatabase& database, int from, int to) {
  if (from > database.stationCount) return std::nullopt;
  int first = findFirstLink(database, from);
  if (first < 1) return std::nullopt;
  LinkRecord link;
  // Relies on a station's links lying together: the first record of another station ends the
  // search.
  for (int k = first; database.readLink(k, link) && link.fromStation == from; ++k)
    if (link.toStation == to) return link;
  return std::nullopt;
}

void appendLinkMarker(Session& s, int from, int to, double& routeQuality) {
  if (std::optional<LinkRecord> link = routeLink(s.database, from, to)) {
    s.conversation.replyBuffer += linkMarker(*link);
    // A cost of 51 keeps 204/255 = 0.8 of the quality, two such links 0.64.
    routeQuality = routeQuality * (255 - link->linkCost) / 255.0;
  }
}
