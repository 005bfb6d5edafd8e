// Fuzzes the route finder over a fuzzed link table: exclusion entries (from
// the request and from Zelvanor.N_V), the least-cost search, the route
// report and the connect script.
// Input: request lines (start, destination, exclusion entries) ## Zelvanor.N_V
// ## link records (25 bytes each, as in Zelvanor.FST). The stations are
// those of the sample network; link ends may name any number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/little_endian.h"
#include "common/text.h"
#include "fuzz/support/fuzz_input.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/connect_script.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/station_records.h"

namespace {

constexpr std::size_t kMaxFuzzLinks = 400;

// The sample stations with the fuzzed link records in place of the sample links.
std::string databaseWithLinks(const std::string& links) {
  const std::string& sample = sampleFile("Zelvanor.FST");
  auto header = reinterpret_cast<const unsigned char*>(sample.data());
  std::int16_t stations = getI16(header, 0);
  std::size_t count = std::min(links.size() / kLinkRecordSize, kMaxFuzzLinks);
  std::string fst(kFstHeaderSize, '\0');
  auto out = reinterpret_cast<unsigned char*>(fst.data());
  putI16(out, 0, stations);
  putI16(out, 2, static_cast<std::int16_t>(count));
  fst += sample.substr(kFstHeaderSize, static_cast<std::size_t>(stations) * kStationRecordSize);
  fst += links.substr(0, count * kLinkRecordSize);
  return fst;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

std::int16_t stationOf(FuzzZelvanor& z, const std::string& text) {
  z.conversation.queryText = padRight(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 9)), 9);
  upcaseText(z.conversation.queryText);
  return findStation(z.session, z.conversation.queryText.view());
}

void run(FuzzZelvanor& z, const std::vector<std::string>& request) {
  if (!loadStationDatabase(z.session)) return;
  RouteRequest& route = z.conversation.route;
  route.routeStartStation = stationOf(z, request.size() > 0 ? request[0] : "");
  route.routeDestinationStation = stationOf(z, request.size() > 1 ? request[1] : "");
  route.routeEntryCount = 2;
  for (std::size_t n = 2; n < request.size() && n < 60; ++n) appendRouteEntry(z.session, request[n]);
  for (int slot : {0, 1, 50, 51}) parseRouteEntry(z.session, request[0], slot);
  readExclusionFile(z.session);
  reportRoute(z.session);
  if (route.routeLength >= 1 && route.routeLength < 30) writeConnectScript(z.session);
  // A start or destination outside the station table.
  route.routeStartStation = static_cast<std::int16_t>(z.database.stationCount + 1);
  searchRoute(z.session);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sections = splitSections(data, size, 3);
  MemoryEnv memory;
  FuzzZelvanor z;
  std::string fst = databaseWithLinks(sections[2]);
  setUpZelvanor(z, memory, &fst);
  memory.put(std::string(kFuzzDataDir) + "Zelvanor.N_V", sections[1]);
  run(z, lines(sections[0]));
  setEnv(nullptr);
  return 0;
}
