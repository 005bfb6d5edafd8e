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
// none (found by a halving search). Afterwards stationA (and readBuffer)
// hold what a walk from record 1 would have left there: the match, or the
// last record when nothing matches.
int firstMatch(std::string_view prefix) {
  StationDatabase& db = zelvanor.database;
  int found = findFirstWithPrefix(prefix);
  if (db.stationCount < 1) return 0;
  readStation(found != 0 ? found : db.stationCount, db.readBuffer);
  db.stationA = db.readBuffer;
  return found;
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
