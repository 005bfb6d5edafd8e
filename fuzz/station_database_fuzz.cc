// Fuzzes the loader of Zelvanor.FST and everything that reads what it loaded:
// lookups, record reads and every report, in resident mode (the reports
// return there, and their output goes to the host, of which there is none),
// with the records held and read by record.
// Input: query ## Zelvanor.FST ## Zelvanor.STN.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text.h"
#include "fuzz/support/fuzz_input.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

void setQuery(FuzzZelvanor& z, const std::string& text) {
  z.conversation.queryText = text.substr(0, 9) + std::string(9, ' ');
  upcaseText(z.conversation.queryText);
}

void runReports(FuzzZelvanor& z, const std::string& query, DatabaseForm form) {
  if (!loadStationDatabase(z.session, form)) return;
  StationDatabase& database = z.database;
  setQuery(z, query);
  int found = findStation(z.session, z.conversation.queryText);
  for (int n : {found, 0, 1, -1, int{database.stationCount}, database.stationCount + 1}) {
    readStation(z.session, n, z.conversation.readBuffer);
    findFirstLink(z.database, n);
  }
  stationReport(z.session);
  locatorReport(z.session);
  fieldReport(z.session);
  frequencyReport(z.session);
  prefixReport(z.session);
  databaseStatistics(z.session);
  // The same reports for every station's own callsign and locator.
  int stations = std::min<int>(database.stationCount, 3);
  for (int n = 1; n <= stations; ++n) {
    StationRecord record;
    readStation(z.session, n, record);
    setQuery(z, record.callsign.str());
    stationReport(z.session);
    setQuery(z, record.locator.str());
    locatorReport(z.session);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sections = splitSections(data, size, 3);
  MemoryEnv memory;
  FuzzZelvanor z;
  setUpZelvanor(z, memory, &sections[1], &sections[2]);
  // The records held, as a conversation has them, then read by record.
  runReports(z, sections[0], DatabaseForm::held);
  runReports(z, sections[0], DatabaseForm::byRecord);
  setEnv(nullptr);
  return 0;
}
