// Fuzzes the loader of Zelvanor.FST and everything that reads what it loaded:
// lookups, record reads and every report, in resident mode (the reports
// return there, and their output goes to the host, of which there is none).
// Input: query ## Zelvanor.FST ## Zelvanor.STN.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text.h"
#include "fuzz/support/fuzz_input.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

void setQuery(const std::string& text) {
  zelvanor.queryText = text.substr(0, 9) + std::string(9, ' ');
  upcaseText(zelvanor.queryText);
}

void runReports(const std::string& query) {
  if (!loadStationDatabase()) return;
  StationDatabase& database = zelvanor.database;
  setQuery(query);
  int found = findStation(zelvanor.queryText);
  for (int n : {found, 0, 1, -1, int{database.stationCount}, database.stationCount + 1}) {
    readStation(n, database.readBuffer);
    findFirstLink(n);
  }
  stationReport();
  locatorReport();
  fieldReport();
  frequencyReport();
  prefixReport();
  databaseStatistics();
  // The same reports for every station's own callsign and locator.
  int stations = std::min<int>(database.stationCount, 3);
  for (int n = 1; n <= stations; ++n) {
    StationRecord record;
    readStation(n, record);
    setQuery(record.callsign.str());
    stationReport();
    setQuery(record.locator.str());
    locatorReport();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sections = splitSections(data, size, 3);
  MemoryEnv memory;
  setUpZelvanor(memory, &sections[1], &sections[2]);
  {
    FatalGuard guard;
    try {
      runReports(sections[0]);
    } catch (const FuzzFatal&) {
    }
  }
  setEnv(nullptr);
  return 0;
}
