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

// Pairs of station indexes (below 2^16 each) to link indexes (below
// 2^16 - 1): open addressing over a power-of-two table at most two thirds
// full, two bytes a slot (the key of a slot is that of the link it holds).
class PairTable {
 public:
  static constexpr std::uint16_t kEmpty = 0xFFFF;
  explicit PairTable(std::size_t entries) {
    std::size_t size = 16;
    shift_ = 28;
    while (2 * size < 3 * entries) size *= 2, --shift_;
    slots_.assign(size, kEmpty);
  }
  // The slot of `key`: the index of its link, or kEmpty for a new key (the
  // caller stores the index of the link it adds). keyOf(index) gives the
  // key of a stored link.
  template <typename KeyOf>
  std::uint16_t& find(std::uint32_t key, KeyOf keyOf) {
    std::size_t mask = slots_.size() - 1;
    // The high bits of the product, which every bit of the key moves.
    std::size_t i = (key * 2654435761u) >> shift_;
    while (slots_[i] != kEmpty && keyOf(slots_[i]) != key) i = (i + 1) & mask;
    return slots_[i];
  }

 private:
  std::vector<std::uint16_t> slots_;
  int shift_;  // 32 - log2(size)
};

std::uint32_t pairKey(int a, int b) {
  return static_cast<std::uint32_t>(std::min(a, b)) << 16 | static_cast<std::uint32_t>(std::max(a, b));
}

// Groups the records into stations; with `ordered`, as records in callsign
// order, where a station's records follow one another, and gives false at
// the first record out of that order. Otherwise they are gathered by
// callsign. What the map shows of a record is decoded from the load's
// snapshot, one record at a time.
bool groupRecords(Network& network, bool ordered) {
  const int count = network.recordCount;
  network.stations.clear();
  network.stationOfRecord.assign(static_cast<std::size_t>(count) + 1, -1);
  network.nextRecord.assign(static_cast<std::size_t>(count) + 1, 0);
  network.stations.reserve(static_cast<std::size_t>(count));
  std::unordered_map<std::string, int> byKey;
  StationRecord record;
  RecordText<9> previous;  // the callsign of record n - 1
  for (int n = 1; n <= count; ++n) {
    readStationPlace(n, record);
    std::string_view key = record.callsign.view();
    int index = static_cast<int>(network.stations.size());
    bool fresh = true;
    if (ordered) {
      if (n > 1) {
        const int order = previous.view().compare(key);
        if (order > 0) return false;
        if (order == 0) {
          index = index - 1;
          fresh = false;
        }
      }
      previous = record.callsign;
    } else {
      auto [it, inserted] = byKey.try_emplace(std::string(key), index);
      index = it->second;
      fresh = inserted;
    }
    if (fresh) {
      MapStation station;
      station.firstRecord = static_cast<std::uint16_t>(n);
      station.number = static_cast<std::uint16_t>(n);
      station.callsignLength = static_cast<std::uint8_t>(key.find_last_not_of(' ') + 1);
      station.callsignText = record.callsign;
      station.locator = record.locator;
      station.stationKind = record.stationKind;
      station.located = isUsableLocator(record.locator.view());
      network.stations.push_back(std::move(station));
    }
    MapStation& station = network.stations[static_cast<std::size_t>(index)];
    if (!fresh) network.nextRecord[station.lastRecord] = static_cast<std::uint16_t>(n);
    station.lastRecord = static_cast<std::uint16_t>(n);
    network.stationOfRecord[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(index);
  }
  return true;
}

void groupStations(Network& network) {
  network.callsignOrder = groupRecords(network, true);
  if (network.callsignOrder) return;
  groupRecords(network, false);
  // Out of callsign order the halving search may find another record, or
  // none: the station's number is what the search gives.
  for (MapStation& station : network.stations) station.number = static_cast<std::uint16_t>(std::max<int>(findStation(station.key()), 0));
}

void pairLinks(Network& network) {
  const StationDatabase& db = zelvanor.database;
  const auto stationTable = static_cast<unsigned>(network.recordCount);
  const int linkCount = std::min<int>(db.linkCount, static_cast<int>(db.linkTable.size()) - 1);
  PairTable byPair(static_cast<std::size_t>(std::max(linkCount, 1)));
  network.links.reserve(static_cast<std::size_t>(std::max(linkCount, 0)) / 2 + 1);
  // The key of each link, beside the links, for the table's probes.
  std::vector<std::uint32_t> keys;
  keys.reserve(network.links.capacity());
  const LinkRecord* table = db.linkTable.data();
  const std::int16_t* stationOf = network.stationOfRecord.data();
  MapStation* stations = network.stations.data();
  for (int k = 1; k <= linkCount; ++k) {
    const LinkRecord& link = table[k];
    // Station numbers 1..S: below S as unsigned numbers, after one taken off.
    const auto from = static_cast<unsigned>(link.fromStation - 1), to = static_cast<unsigned>(link.toStation - 1);
    if (from >= stationTable || to >= stationTable) continue;
    const int a = stationOf[from + 1], b = stationOf[to + 1];
    if (a == b) continue;
    const std::uint32_t key = pairKey(a, b);
    std::uint16_t& index = byPair.find(key, [&](std::uint16_t i) { return keys[i]; });
    if (index == PairTable::kEmpty) {
      index = static_cast<std::uint16_t>(network.links.size());
      MapLink pair;
      pair.from = static_cast<std::uint16_t>(a);
      pair.to = static_cast<std::uint16_t>(b);
      pair.firstLink = static_cast<std::uint16_t>(k);
      pair.linkValue = link.linkValue;
      pair.linkStatus = link.linkStatus;
      pair.linkMode = link.linkMode;
      pair.bothLocated = stations[a].located && stations[b].located;
      network.links.push_back(pair);
      keys.push_back(key);
      ++stations[a].linkCount;
      ++stations[b].linkCount;
    }
    ++network.links[index].recordCount;
  }
}

}  // namespace

Network buildNetwork() {
  Network network;
  network.recordCount = std::max<int>(zelvanor.database.stationCount, 0);
  groupStations(network);
  pairLinks(network);
  const FstFileName name;
  network.databaseTime = fileTimeStamp(name.view()).value_or(0);
  return network;
}

const LinkRecord& linkRecordOf(const MapLink& link) {
  return zelvanor.database.linkTable[static_cast<std::size_t>(link.firstLink)];
}
