#include "tools/zelvmap/network.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "common/dos_path.h"
#include "common/files.h"
#include "tools/zelvmap/locator_shape.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/stations/database_loader.h"

namespace {

std::vector<StationRecord> readAllRecords(int count) {
  std::vector<StationRecord> records(static_cast<std::size_t>(count) + 1);
  if (count < 1) return records;
  const FstFileName name;
  InputFile file;
  if (file.open(name.view()) != 0) return records;
  const StationOffsets offsets;
  file.seek(offsets[1]);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kStationRecordSize);
  std::size_t got = file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  for (std::size_t n = 1; n <= static_cast<std::size_t>(count) && n * kStationRecordSize <= got; ++n)
    decodeStationRecord(bytes.data() + (n - 1) * kStationRecordSize, records[n]);
  return records;
}

std::string withoutTrailingBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

void groupStations(Network& network) {
  const int count = static_cast<int>(network.records.size()) - 1;
  network.stationOfRecord.assign(network.records.size(), -1);
  std::unordered_map<std::string, int> byKey;
  for (int n = 1; n <= count; ++n) {
    const StationRecord& record = network.records[static_cast<std::size_t>(n)];
    std::string key(record.callsign.view());
    if (n > 1 && network.records[static_cast<std::size_t>(n - 1)].callsign.view() > key)
      network.callsignOrder = false;
    auto [it, fresh] = byKey.try_emplace(key, static_cast<int>(network.stations.size()));
    if (fresh) {
      MapStation station;
      station.firstRecord = n;
      station.number = n;
      station.key = key;
      station.callsign = withoutTrailingBlanks(key);
      station.record = record;
      station.located = isUsableLocator(record.locator.view());
      if (station.located) station.position = locatorToCoordinates(record.locator.view());
      network.stations.push_back(std::move(station));
    }
    network.stations[static_cast<std::size_t>(it->second)].records.push_back(n);
    network.stationOfRecord[static_cast<std::size_t>(n)] = it->second;
  }
  // Out of callsign order the halving search may find another record, or
  // none: the station's number is what the search gives.
  if (!network.callsignOrder)
    for (MapStation& station : network.stations) station.number = findStation(station.key);
}

void pairLinks(Network& network) {
  const StationDatabase& db = zelvanor.database;
  const int stationTable = static_cast<int>(network.records.size()) - 1;
  const int linkCount = std::min<int>(db.linkCount, static_cast<int>(db.linkTable.size()) - 1);
  std::unordered_map<std::uint32_t, int> byPair;
  byPair.reserve(static_cast<std::size_t>(linkCount));
  for (int k = 1; k <= linkCount; ++k) {
    const LinkRecord& link = db.linkTable[static_cast<std::size_t>(k)];
    if (link.fromStation < 1 || link.fromStation > stationTable || link.toStation < 1 ||
        link.toStation > stationTable)
      continue;
    int a = network.stationOfRecord[static_cast<std::size_t>(link.fromStation)];
    int b = network.stationOfRecord[static_cast<std::size_t>(link.toStation)];
    if (a == b) continue;
    auto [it, fresh] = byPair.try_emplace(
        static_cast<std::uint32_t>(std::min(a, b)) << 16 | static_cast<std::uint32_t>(std::max(a, b)),
        static_cast<int>(network.links.size()));
    if (fresh) {
      MapLink pair;
      pair.from = a;
      pair.to = b;
      pair.record = link;
      pair.bothLocated = network.stations[static_cast<std::size_t>(a)].located &&
                         network.stations[static_cast<std::size_t>(b)].located;
      network.links.push_back(pair);
      ++network.stations[static_cast<std::size_t>(a)].linkCount;
      ++network.stations[static_cast<std::size_t>(b)].linkCount;
    }
    ++network.links[static_cast<std::size_t>(it->second)].recordCount;
  }
}

}  // namespace

Network buildNetwork() {
  Network network;
  network.records = readAllRecords(std::max<int>(zelvanor.database.stationCount, 0));
  groupStations(network);
  pairLinks(network);
  const FstFileName name;
  network.databaseTime = fileTimeStamp(name.view()).value_or(0);
  return network;
}
