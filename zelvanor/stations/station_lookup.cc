// Reading station records from the snapshot of the last load and the
// halving searches: a station by callsign, the first link of a station,
// the first station whose callsign begins with a prefix.
//
// Both searches probe p := round(n / 2), then move by round(n / step) with
// step doubling (round: halves away from zero) and give up once
// n / step < 0.5; a hit walks back to the first of equal keys.
#include <string>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"

namespace {

std::int64_t halvedStep(int n, std::int64_t step) {
  return roundHalfAway(static_cast<double>(n) / static_cast<double>(step));
}

bool searchOver(int n, std::int64_t step) { return static_cast<double>(n) / static_cast<double>(step) >= 0.5; }

}  // namespace

void readStation(Session& s, int n, StationRecord& destination) {
  const StationDatabase& db = s.database;
  if (n < 1 || n > db.stationCount) return;
  // A record the snapshot does not hold leaves readBuffer as it was, as a
  // failed read of the file would.
  if (const unsigned char* bytes = stationRecordBytes(s.database, n)) decodeStationRecord(bytes, s.conversation.readBuffer);
  if (&destination != &s.conversation.readBuffer) destination = s.conversation.readBuffer;
}

const unsigned char* stationRecordBytes(const StationDatabase& db, int n) {
  if (n < 1 || n > db.stationCount) return nullptr;
  const std::size_t at = static_cast<std::size_t>(n - 1) * kStationRecordSize;
  return at + kStationRecordSize <= db.stationByteCount ? db.stationBytes.get() + at : nullptr;
}

std::int16_t findStation(Session& s, std::string_view key) {
  std::string k(key);
  upcaseText(k);
  StationDatabase& db = s.database;
  const int n = db.stationCount;
  std::int64_t step = 2;
  std::int64_t p = halvedStep(n, step);
  for (;;) {
    // A probe outside 1..n reads nothing: the last record read still decides.
    readStation(s, static_cast<int>(p), s.conversation.readBuffer);
    std::string_view callsign = s.conversation.readBuffer.callsign.view();
    if (n > 0 && callsign == k) {
      while (p > 1) {
        readStation(s, static_cast<int>(p - 1), s.conversation.readBuffer);
        if (s.conversation.readBuffer.callsign != k) break;
        --p;
      }
      return static_cast<std::int16_t>(p);
    }
    step *= 2;
    p += callsign > k ? -halvedStep(n, step) : halvedStep(n, step);
    if (!searchOver(n, step)) return 0;
  }
}

std::int16_t findFirstLink(const StationDatabase& db, int station) {
  if (station < 1) return 0;  // no station; the spare entries start at 0 too
  const int n = db.linkCount;
  const auto entries = static_cast<std::int64_t>(db.linkTable.size());
  auto inTable = [entries](std::int64_t p) { return p >= 0 && p < entries; };
  std::int64_t step = 2;
  std::int64_t p = halvedStep(n, step);
  std::int16_t from = 0;
  for (;;) {
    // Outside the table (entries 0..L+1) the last value probed still decides.
    if (inTable(p)) from = db.linkTable[static_cast<std::size_t>(p)].fromStation;
    if (inTable(p) && from == station) {
      while (p > 1 && db.linkTable[static_cast<std::size_t>(p - 1)].fromStation == station) --p;
      return static_cast<std::int16_t>(p);
    }
    step *= 2;
    p += from > station ? -halvedStep(n, step) : halvedStep(n, step);
    if (!searchOver(n, step)) return 0;
  }
}

int findFirstWithPrefix(Session& s, std::string_view prefix) {
  StationDatabase& db = s.database;
  int low = 1;
  int high = db.stationCount + 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    readStation(s, middle, s.conversation.readBuffer);
    if (s.conversation.readBuffer.callsign.view().substr(0, prefix.size()) < prefix) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low > db.stationCount) return 0;
  readStation(s, low, s.conversation.readBuffer);
  return s.conversation.readBuffer.callsign.starts_with(prefix) ? low : 0;
}
