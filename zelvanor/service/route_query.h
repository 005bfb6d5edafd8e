// The command-line route query over the settings' arguments: start,
// destination (or a callsign prefix: up to ten routes), exclusion entries
// and Zelvanor.N_V, and a final "C" for the connect script. Gives the exit
// code, 0.
#pragma once

#include <cstdint>
#include <string>

#include "zelvanor/core/session.h"

int runRouteQuery(Session& s);

// The pieces of the query that the JSON answer shares: the station an
// argument names (cut or padded to 9 characters, through queryText), the
// request's exclusions from the arguments and Zelvanor.N_V, and the
// destination argument as a callsign prefix (empty when it is none).
std::int16_t stationOfArgument(Session& s, int n);
void startRequest(Session& s);
std::string destinationPrefixOf(const std::string& text);
