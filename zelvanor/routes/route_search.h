// Exclusion entries, the exclusion file and the least-cost route search
// over the link table, all on the conversation's route.
//
// An entry text is one callsign, or two joined by "/" (a link, forbidden in
// both directions); only its first 19 characters count, and a callsign that
// is not in the database makes the slot void. The search reads the link
// table of the session's database and allocates nothing (its working values
// are fixed tables, one set per thread); it costs O(stations^2 + links) in the worst case, as the
// next station is found by a walk of the open list in list order. It never
// fails: links whose ends lie outside the station table are skipped.
#pragma once

#include <string_view>

#include "zelvanor/core/session.h"
#include "zelvanor/routes/route_request.h"

// Parses one entry into `slot` (1..50); true when the slot is void. A slot
// outside 1..50 is not touched and counts as void.
bool parseRouteEntry(Session& s, std::string_view entry, int slot);
// Parses into slot routeEntryCount + 1 and keeps the entry when it is not
// void. Does nothing when all 50 slots are in use (or before start and
// destination have their slots, routeEntryCount below 2).
void appendRouteEntry(Session& s, std::string_view entry);
// Appends every line of Zelvanor.N_V; a missing file changes nothing.
void readExclusionFile(Session& s);
// Sets routePath[1..routeLength] from start to destination, or routeLength
// 999 when no route costs less than 9999 (also for a start or destination
// outside the station table); leaves routeLength alone when the link table
// is empty. Ties go to the station queued last, the first cheapest way to a
// station stays its way.
void searchRoute(Session& s);
// The first link in table order from `from` to `to` among the link records
// the last search read (found as findFirstLink finds a station's first
// link, then along the station's run), 0 when there is none: the link the
// route report shows for a hop, without reading the database again.
int searchedLink(const RouteRequest& request, int from, int to);
