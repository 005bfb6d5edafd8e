// The station report for the callsign in zelvanor.queryText.
//
// Returns without output when the callsign has no line in Zelvanor.STN. In
// command-line mode it ends the program with exit code 0 once it printed
// anything; in resident mode it always returns.
#pragma once

void stationReport();
