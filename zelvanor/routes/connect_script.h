// The connect script of a route: "<destination>.C" in the current
// directory, one mailbox connect command per station (CR LF lines).
//
// The file is named after the destination's callsign from the database. A
// callsign that would turn the name into a path or another file (empty, a
// "/" or "\", "..", a control byte) is refused: nothing is written and a
// line saying so goes through flushReply. The script is written beside the
// old one under "<destination>.$$$", forced to disk, renamed over it and its
// directory forced (two forced writes): a crash leaves the old script or the
// new one whole. A file that cannot be created, written or renamed leaves
// the old script in place and its error in the conversation's ioError.
#pragma once

#include <string>

#include "zelvanor/core/session.h"

// Writes the script for routePath[1..routeLength] of the conversation's route, with
// the callsigns callsigns[1..routeLength] as the route report printed them
// (stationCallsign of each station of the path).
void writeConnectScript(Session& s, const std::string* callsigns);
// The same, reading each callsign from the database.
void writeConnectScript(Session& s);
