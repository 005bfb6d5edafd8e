// The pieces of a printed route: a station's short callsign and the marker
// of the link between two stations, which also scales the route quality.
//
// Both read the station database (stationCallsign one record into
// readBuffer, routeLink the link records of the halving search and of the
// station's run). Neither fails: an unknown link appends
// nothing and leaves the quality as it is.
#pragma once

#include <optional>
#include <string>

#include "zelvanor/core/session.h"
#include "zelvanor/stations/station_database.h"

// The station's callsign up to its first blank. For valid station numbers;
// another number gives the callsign that readBuffer held before.
std::string stationCallsign(Session& s, int station);
// The same of a record already read.
std::string shownCallsign(const StationRecord& record);
// The first link in table order from `from` to `to` (null when there is
// none, or `from` lies beyond the station table), and the marker the route
// shows for a link by its status and mode: " <---> " without details, the
// baud rate in "< >" in operation, in "( )" testing or planned, " <>-X-<> "
// disturbed or switched off, " < ??? > " for another mode.
std::optional<LinkRecord> routeLink(StationDatabase& database, int from, int to);
std::string linkMarker(const LinkRecord& link);
// Appends to the conversation's replyBuffer the marker of the first link in table
// order from `from` to `to`, and multiplies routeQuality by
// (255 - linkCost) / 255.
void appendLinkMarker(Session& s, int from, int to, double& routeQuality);
