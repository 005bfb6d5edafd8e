// Fuzzes zelvlive's readers of the live tables, the check against the
// station database and both reports.
// Input: nr_neigh ## nr_nodes ## ROUTES listing ## mheard.dat ## Zelvanor.FST
// (an empty last section takes the sample database). The own station is
// the first station of the database.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/support/fuzz_input.h"
#include "tools/zelvlive/heard_list.h"
#include "tools/zelvlive/live_check.h"
#include "tools/zelvlive/live_report.h"
#include "tools/zelvlive/netrom_tables.h"
#include "tools/zelvlive/routes_listing.h"
#include "tools/zelvlive/station_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> s = splitSections(data, size, 5);
  LiveTables tables;
  tables.neighbours = parseNeighbours(s[0], tables.corrupt);
  tables.nodes = parseNodes(s[1], tables.corrupt);
  tables.routes = parseRoutesListing(s[2], tables.corrupt);
  tables.heard = parseHeardList(s[3], kHostHeardLayout, tables.corrupt);
  std::vector<HeardStation> otherLayout = parseHeardList(s[3], HeardLayout{4}, tables.corrupt);
  auto loaded = readStationList(s[4].empty() ? sampleFile("Zelvanor.FST") : s[4]);
  const auto* database = std::get_if<StationList>(&loaded);
  if (!database || database->stations.empty()) return 0;
  LiveReport report;
  report.settings = {database->stations.front().callsign, 7, 1800000000};
  report.findings = checkLive(*database, tables, report.settings);
  std::string text = liveReportText(report);
  std::string json = liveReportJson(report);
  return text.empty() || json.empty() || otherLayout.size() > s[3].size() ? 1 : 0;
}
