#include "tools/zelvmap/network.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "common/dos_path.h"
#include "common/files.h"
#include "tools/zelvmap/markup_text.h"
#include "zelvanor/stations/database_loader.h"

namespace {

bool letterUpTo(char c, char last) {
  return (c >= 'A' && c <= last) || (c >= 'a' && c <= static_cast<char>(last - 'A' + 'a'));
}

bool digit(char c) { return c >= '0' && c <= '9'; }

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
// callsign. A record's fields are read where they lie in the load.
bool groupRecords(Network& network, bool ordered) {
  const int count = network.recordCount;
  network.stations.clear();
  network.stationOfRecord.assign(static_cast<std::size_t>(count) + 1, -1);
  network.nextRecord.assign(static_cast<std::size_t>(count) + 1, 0);
  network.stations.reserve(static_cast<std::size_t>(count));
  std::unordered_map<std::string, int> byKey;
  std::string_view previous;  // the callsign of record n - 1
  for (int n = 1; n <= count; ++n) {
    const unsigned char* record = network.session->database.heldStation(n);
    const std::string_view key = stationCallsignIn(record);
    int index = static_cast<int>(network.stations.size());
    bool fresh = true;
    if (ordered) {
      if (n > 1) {
        const int order = previous.compare(key);
        if (order > 0) return false;
        if (order == 0) {
          index = index - 1;
          fresh = false;
        }
      }
      previous = key;
    } else {
      auto [it, inserted] = byKey.try_emplace(std::string(key), index);
      index = it->second;
      fresh = inserted;
    }
    if (fresh) {
      MapStation station;
      station.firstRecord = static_cast<std::uint16_t>(n);
      station.firstRecordBytes = record;
      station.number = static_cast<std::uint16_t>(n);
      station.callsignLength = static_cast<std::uint8_t>(key.find_last_not_of(' ') + 1);
      station.stationKind = stationKindIn(record);
      station.located = isUsableLocator(stationLocatorIn(record));
      station.plainCallsign = plainXmlText(key.substr(0, station.callsignLength));
      network.stations.push_back(station);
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
  for (MapStation& station : network.stations) station.number = static_cast<std::uint16_t>(std::max<int>(findStation(*network.session, station.key()), 0));
}

// The link records the map pairs: 1..count of the load's table.
int linkRecordCount(const Network& network) {
  return std::max(0, int{network.session->database.linkCount});
}

// The two ends of link record k as station indexes, when the record joins
// two stations of the table.
bool linkEnds(const Network& network, int k, int& a, int& b) {
  LinkRecord link;
  if (!network.session->database.readLink(k, link)) return false;
  // Station numbers 1..S: below S as unsigned numbers, after one taken off.
  const auto from = static_cast<unsigned>(link.fromStation - 1), to = static_cast<unsigned>(link.toStation - 1);
  const auto table = static_cast<unsigned>(network.recordCount);
  if (from >= table || to >= table) return false;
  a = network.stationOfRecord[from + 1];
  b = network.stationOfRecord[to + 1];
  return a != b;
}

// A new pair whose first record is k, from station a to station b.
std::uint16_t addLink(Network& network, int k, int a, int b) {
  MapLink pair;
  pair.from = static_cast<std::uint16_t>(a);
  pair.to = static_cast<std::uint16_t>(b);
  pair.firstLink = static_cast<std::uint16_t>(k);
  ++network.stations[static_cast<std::size_t>(a)].linkCount;
  ++network.stations[static_cast<std::size_t>(b)].linkCount;
  network.links.push_back(pair);
  return static_cast<std::uint16_t>(network.links.size() - 1);
}

// Pairs the records by a table of pairs, in any order of the records.
void pairLinksByTable(Network& network) {
  const int count = linkRecordCount(network);
  PairTable byPair(static_cast<std::size_t>(std::max(count, 1)));
  // The key of each link, beside the links, for the table's probes.
  std::vector<std::uint32_t> keys;
  keys.reserve(network.links.capacity());
  for (int k = 1, a = 0, b = 0; k <= count; ++k) {
    if (!linkEnds(network, k, a, b)) continue;
    const std::uint32_t key = pairKey(a, b);
    std::uint16_t& index = byPair.find(key, [&](std::uint16_t i) { return keys[i]; });
    if (index == PairTable::kEmpty) {
      index = addLink(network, k, a, b);
      keys.push_back(key);
    }
    ++network.links[index].recordCount;
  }
}

void pairLinks(Network& network) {
  network.links.reserve(static_cast<std::size_t>(linkRecordCount(network)) / 2 + 1);
  pairLinksByTable(network);
}

}  // namespace

Network buildNetwork(Session& session) {
  Network network;
  network.session = &session;
  // Every record the grouping reads lies in the load (a load that could
  // not read them all fails).
  const StationDatabase& db = session.database;
  network.recordCount = db.heldStation(db.stationCount) != nullptr ? db.stationCount : 0;
  groupStations(network);
  pairLinks(network);
  const FstFileName name(session.settings.dataDirectory.view());
  network.databaseTime = fileTimeStamp(name.view()).value_or(0);
  return network;
}

bool isUsableLocator(std::string_view l) {
  return l.size() == 6 && letterUpTo(l[0], 'R') && letterUpTo(l[1], 'R') && digit(l[2]) && digit(l[3]) &&
         letterUpTo(l[4], 'X') && letterUpTo(l[5], 'X');
}
