// Frequency report, prefix listing and database statistics.
//
// frequencyReport always answers. prefixReport answers when it found a
// callsign; when it found none it gives nothingFound, without output in
// command-line mode (resident mode: sends message 47 itself).
// databaseStatistics loads the database itself in command-line mode; a
// failed load has written the reason, and nothing more is shown.
#pragma once

#include "zelvanor/core/session.h"
#include "zelvanor/stations/report_outcome.h"

void frequencyReport(Session& s);
ReportOutcome prefixReport(Session& s);
void databaseStatistics(Session& s);
