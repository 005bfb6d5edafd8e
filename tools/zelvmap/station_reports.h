// The reports of a network's stations as zelvanor gives them for `zelvanor
// CALL`, the banner left out: zelvanor's station report run through the
// engine on the network's session, into a string (code page 437, CR LF),
// one station at a time, so that the page writes each report as it is made
// and never holds them all. A station without a line in Zelvanor.STN has
// no report (empty text), as zelvanor then answers with something else.
// Making the object costs one read of Zelvanor.STN (its size in memory,
// 8 bytes a line, a table of its keys), under the load's lock of the set;
// the language file is checked once for all; each report then costs the
// record reads of the station and its line found in the copy. A read error
// on Zelvanor.STN gives no report and stays in the session's ioError. The object refers to the
// network, which must outlive it.
#pragma once

#include <string>

#include "tools/zelvmap/network.h"
#include "zelvanor/core/session_objects.h"

class StationReports {
 public:
  explicit StationReports(const Network& network);
  std::string reportOf(const MapStation& station);

 private:
  StringOutput output_;
  Session session_;
};
