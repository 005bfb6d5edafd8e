// A data directory for end-to-end runs of zelvanor's reports: a language
// file whose message n reads "M<n>" (with a "[x]" placeholder where a report
// fills a value in), and a station database written record by record with
// Zelvanor.STN and Zelvanor.LNK older than it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "zelvanor/stations/station_records.h"

// A station record with the usual fields; the callsign is padded to 9.
StationRecord station(const std::string& callsign, const std::string& frequency, const std::string& locator);
LinkRecord link(int from, int to, int value);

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

// What every command-line run writes first: empty line, banner, empty line.
std::string banner();
