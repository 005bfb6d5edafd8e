/*
 * Decodes the database image held in memory into stations, an index by callsign and the usable
 * links. The counts in the header are checked against the limits and the length first, since the
 * record loops then read by offset without further checks. Stations must be complete before the
 * links are read, because each link is tested through station().
 */
#include "tools/zelvlive/station_list.h"

#include <optional>

#include "tools/zelvlive/callsign.h"

namespace {

// A callsign without a normal form is kept under its text less the trailing blanks, so the station
// is not lost.
std::string keyOf(std::string_view padded) {
  while (!padded.empty() && padded.back() == ' ') padded.remove_suffix(1);
  std::optional<std::string> normal = normalCallsign(padded);
  return normal ? *normal : std::string(padded);
}

}  // namespace

const ListedStation* StationList::find(const std::string& callsign) const {
  auto it = byCallsign.find(callsign);
  return it == byCallsign.end() ? nullptr : &stations[it->second];
}

const ListedStation* StationList::station(int n) const {
  // Element 0 belongs to no record: with 3 records the vector holds 4 elements and n may be 1 to
  // 3.
  if (n < 1 || static_cast<std::size_t>(n) >= stationOfRecord.size()) return nullptr;
  return &stations[stationOfRecord[static_cast<std::size_t>(n)]];
}

std::variant<StationList, std::string> readStationList(std::string_view bytes) {
  if (bytes.size() < static_cast<std::size_t>(kFstHeaderSize)) return std::string("shorter than its counts say");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int stationCount = getI16(data, 0);
  int linkCount = getI16(data, 2);
  if (stationCount < 0 || linkCount < 0 || stationCount > kMaxStations || linkCount > kMaxLinks)
    return "holds " + std::to_string(stationCount) + " stations and " + std::to_string(linkCount) +
           " links, beyond the limits of 5000 and 10000";
  std::size_t linksAt = static_cast<std::size_t>(kFstHeaderSize) + kStationRecordSize * static_cast<std::size_t>(stationCount);
  if (bytes.size() < linksAt + kLinkRecordSize * static_cast<std::size_t>(linkCount))
    return std::string("shorter than its counts say");

  StationList list;
  list.stationOfRecord.assign(static_cast<std::size_t>(stationCount) + 1, 0);
  std::string previous;
  for (int n = 1; n <= stationCount; ++n) {
    StationRecord record = decodeStationRecord(data + kFstHeaderSize + kStationRecordSize * static_cast<std::size_t>(n - 1));
    std::string key = keyOf(record.callsign.view());
    // Neighbouring records with the same key form one station. The test for an empty list lets a
    // blank first callsign through, as `previous` starts out blank too.
    if (list.stations.empty() || key != previous) {
      ListedStation s{key, n, record.stationKind, record.propertyCode1, std::string(record.locator.view())};
      if (s.locator.find_first_not_of(' ') == std::string::npos) s.locator.clear();
      // emplace keeps the index already there if the callsign turns up again further on.
      list.byCallsign.emplace(key, list.stations.size());
      list.stations.push_back(std::move(s));
      previous = key;
    }
    // Records A, A, B are mapped to stations 0, 0, 1.
    list.stationOfRecord[static_cast<std::size_t>(n)] = list.stations.size() - 1;
  }
  for (int k = 0; k < linkCount; ++k) {
    LinkRecord link = decodeLinkRecord(data + linksAt + kLinkRecordSize * static_cast<std::size_t>(k));
    if (list.station(link.fromStation) && list.station(link.toStation)) list.links.push_back(link);
  }
  return list;
}
