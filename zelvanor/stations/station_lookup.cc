// Reading station records of the last load and the halving searches: a
// station by callsign, the first link of a station (link_run.h),
// the first station whose callsign begins with a prefix.
//
// The station search probes p := round(n / 2), then move by round(n / step) with
// step doubling (round: halves away from zero) and give up once
// n / step < 0.5; a hit walks back to the first of equal keys.
#include <string>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/link_run.h"

namespace {

std::int64_t halvedStep(int n, std::int64_t step) {
  return roundHalfAway(static_cast<double>(n) / static_cast<double>(step));
}

bool searchOver(int n, std::int64_t step) { return static_cast<double>(n) / static_cast<double>(step) >= 0.5; }

}  // namespace

void readStation(Session& s, int n, StationRecord& destination) {
  if (n < 1 || n > s.database.stationCount) return;
  // A record that cannot be read leaves readBuffer as it was.
  unsigned char record[kStationRecordSize];
  if (s.database.readStation(n, record)) {
    decodeStationRecord(record, s.conversation.readBuffer);
  } else {
    readsFailed(s);
  }
  if (&destination != &s.conversation.readBuffer) destination = s.conversation.readBuffer;
}

bool readsFailed(Session& s) {
  if (s.conversation.ioError == 0) s.conversation.ioError = s.database.readError();
  return s.conversation.ioError != 0;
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

std::int16_t findFirstLink(StationDatabase& db, int station) {
  LinkRun run(db);
  return run.findFirst(station);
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
