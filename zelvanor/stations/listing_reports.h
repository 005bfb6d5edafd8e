// Frequency report, prefix listing and database statistics.
//
// computeFrequencyReport: the stations whose frequency text contains the
// query (up to its first blank, a "." added when it has none, then blanks
// put in front until its decimal point stands at position 5 or later, one
// column left of where the frequency field has it: 438.2 matches
// "  438.200", 38.2 does not), the records right after one on the same
// frequency text left out. computePrefixReport: the callsigns that begin
// with the query (up to its first blank), found by a halving search, each
// station once. computeStatistics: the counts, their limits and the free
// memory. Each leaves queryText and the station buffers as the text report
// always has.
//
// frequencyReport always answers. prefixReport answers when it found a
// callsign; when it found none it gives nothingFound, without output in
// command-line mode (resident mode: sends message 47 itself).
// databaseStatistics loads the database itself in command-line mode; a
// failed load has written the reason, and nothing more is shown.
#pragma once

#include "zelvanor/core/session.h"
#include "zelvanor/stations/report_outcome.h"
#include "zelvanor/stations/report_values.h"

FrequencyReportValue computeFrequencyReport(Session& s);
void writeFrequencyReport(Session& s, const FrequencyReportValue& value);
void frequencyReport(Session& s);
PrefixReportValue computePrefixReport(Session& s);
ReportOutcome writePrefixReport(Session& s, const PrefixReportValue& value);
ReportOutcome prefixReport(Session& s);
StatisticsValue computeStatistics(Session& s);
void writeStatistics(Session& s, const StatisticsValue& value);
void databaseStatistics(Session& s);
