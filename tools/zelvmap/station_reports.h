// Every station's report as zelvanor gives it for `zelvanor CALL`, the
// banner left out: zelvanor's station report run through the engine for
// each station, on the network's session, into its string output (code
// page 437, CR LF). A station without a line in Zelvanor.STN has no report
// (empty text), as zelvanor then answers with something else. Costs one
// read of Zelvanor.STN (its size in memory, 8 bytes a line, a table of its
// keys), one check of the language file, then one report per station: the
// record reads of each and its line found in the copy. A read error on
// Zelvanor.STN is fatal, as in zelvanor.
#pragma once

#include <string>
#include <vector>

#include "tools/zelvmap/network.h"

std::vector<std::string> stationReports(const Network& network);
