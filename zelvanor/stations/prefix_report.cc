// The prefix listing: the callsigns that begin with the query.
#include <string>

#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

namespace {

// The first record whose callsign begins with the prefix; 0 when there is
// none. The records are sorted by callsign, so those that begin with the
// prefix follow one another, and the first of them is the first record
// whose callsign, cut to the prefix's length, is not below the prefix: a
// halving search finds it with about log2(S) record reads. The probes go
// to readBuffer; afterwards stationA (and readBuffer) hold what a walk
// from record 1 would have left there: the match, or the last record when
// nothing matches.
int firstMatch(std::string_view prefix) {
  StationDatabase& db = zelvanor.database;
  const int count = db.stationCount;
  int held = 0;  // the record in readBuffer
  auto bring = [&](int n) {
    if (held != n) readStation(n, db.readBuffer);
    held = n;
  };
  int low = 1;
  int high = count + 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    bring(middle);
    if (db.readBuffer.callsign.view().substr(0, prefix.size()) < prefix) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (count < 1) return 0;
  if (low <= count) {
    bring(low);
    if (db.readBuffer.callsign.starts_with(prefix)) {
      db.stationA = db.readBuffer;
      return low;
    }
  }
  bring(count);
  db.stationA = db.readBuffer;
  return 0;
}

// The record after the last one of the station in stationA, read into
// stationB; stationCount + 1 when the station's records end the database.
int nextStation(int i) {
  StationDatabase& db = zelvanor.database;
  for (++i; i <= db.stationCount; ++i) {
    readStation(i, db.stationB);
    if (db.stationB.callsign != db.stationA.callsign) break;
  }
  return i;
}

}  // namespace

ReportOutcome prefixReport() {
  StationDatabase& db = zelvanor.database;
  Text255& reply = zelvanor.replyBuffer;
  std::string prefix = beforeFirstBlank(zelvanor.queryText.view());
  zelvanor.queryText = prefix;
  reply = std::string(1, CR);
  reply += fillText(msg(46), prefix);
  reply += CR;
  reply += CR;

  int i = prefix.empty() ? 0 : firstMatch(prefix);
  if (i == 0) {
    if (zelvanor.runMode == RunMode::resident) {
      reply += msg(47);
      reply += CR;
      flushReply();
    } else {
      reply.clear();  // the dispatch answers; the heading is not shown
    }
    return ReportOutcome::nothingFound;
  }
  int count = 0;
  for (;;) {
    i = nextStation(i);
    if (i > db.stationCount) {
      // The run reaches the end of the database: the callsign keeps its blanks.
      reply += db.stationA.callsign;
      reply += CR;
      break;
    }
    if (!db.stationB.callsign.starts_with(prefix)) {
      reply += trimmedCallsign(db.stationA.callsign);
      reply += CR;
      reply += CR;
      break;
    }
    reply += trimmedCallsign(db.stationA.callsign);
    if (++count % 8 == 0) {
      reply += CR;
      flushReply();
    } else {
      reply += "," + callsignFiller(db.stationA.callsign);
    }
    db.stationA = db.stationB;
  }
  flushReply();
  return ReportOutcome::answered;
}
