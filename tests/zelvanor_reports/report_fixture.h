// A data directory for end-to-end runs of zelvanor's reports: a language
// file whose message n reads "M<n>" (with a "[x]" placeholder where a report
// fills a value in), and a station database written record by record with
// Zelvanor.STN and Zelvanor.LNK older than it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/station_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zelvanor_runs.h"

// A link in service (status 2) of the given value.
inline LinkRecord link(int from, int to, int value) { return link({from, to, 0, 0, 0, 2, value}); }

class ReportData {
 public:
  ReportData();
  // Writes Zelvanor.FST from the records, Zelvanor.STN from its lines
  // (each ended with CR LF) and an empty Zelvanor.LNK, both sources aged.
  void database(const std::vector<StationRecord>& stations, const std::vector<LinkRecord>& links,
                const std::vector<std::string>& stnLines);
  // zelvanor with these arguments in the data directory; `environment`
  // comes on top of ZELVDATA.
  ProgramResult run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const;

  TempDir dir;
};
