// A route through zelvanor's engine, as `zelvanor FROM TO EXCLUSION...`
// gives it: the request filled the way the command-line query fills it
// (start, destination, the exclusion entries, then Zelvanor.N_V), the same
// search, and zelvanor's route report as text (a string output). Unlike zelvanor, a
// destination that names no station is not tried as a callsign prefix, and
// no connect script is written. Costs one search and the report's record
// reads; cannot fail (an unknown station or no route is part of the text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelvanor/core/session.h"

struct MapRoute {
  std::string from, to;                 // as given
  std::vector<std::string> exclusions;  // as given
  std::string reportText;               // zelvanor's route report: code page 437, CR LF
  std::vector<int> path;                // station numbers from start to destination; empty without a route
  std::vector<std::int32_t> hopBaud;    // per hop, the baud rate of the link the report's marker shows
};

MapRoute computeRoute(Session& session, const std::string& from, const std::string& to,
                      const std::vector<std::string>& exclusions);
