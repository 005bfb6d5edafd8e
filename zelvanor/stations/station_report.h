// The station report for the callsign in the conversation's queryText.
//
// computeStationReport finds the callsign's line in Zelvanor.STN (a file
// that cannot be opened is a fatal input error), its records in the
// database and the links that leave it, each with the partner's record,
// distance, bearing and state; it reads into the conversation's station
// buffers as the report always has, so they hold afterwards what they held
// after it. writeStationReport lays the value out as text through
// flushReply, block by block (a block is cut at 255 characters); in
// command-line mode an answered report ends with an empty line.
// stationReport does both: nothingFound, without output, when the callsign
// has no line in Zelvanor.STN; otherwise answered (a station without
// records included).
//
// A caller that makes many reports and knows already what findStation
// gives for the callsign (a map of the whole database, which has paired
// every record with its station) passes that number, and the search is
// left out, and a value to make each report in: its lists keep their room
// from one report to the next. The reports are the same.
#pragma once

#include <cstdint>

#include "zelvanor/core/session.h"
#include "zelvanor/stations/report_outcome.h"
#include "zelvanor/stations/report_values.h"

StationReportValue computeStationReport(Session& s);
ReportOutcome writeStationReport(Session& s, const StationReportValue& value);
ReportOutcome stationReport(Session& s);
ReportOutcome stationReport(Session& s, std::int16_t number, StationReportValue& scratch);
