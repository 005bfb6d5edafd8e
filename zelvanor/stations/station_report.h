// The station report for the callsign in the conversation's queryText.
//
// nothingFound, without output, when the callsign has no line in
// Zelvanor.STN; otherwise answered (a station without records included).
// In command-line mode an answered report has ended with an empty line.
#pragma once

#include "zelvanor/core/session.h"
#include "zelvanor/stations/report_outcome.h"

ReportOutcome stationReport(Session& s);
