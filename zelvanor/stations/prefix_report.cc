// The prefix listing: the callsigns that begin with the query.
#include <string>

#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

namespace {

// The first record whose callsign begins with the prefix; 0 when there is
// none (found by a halving search). Afterwards stationA (and readBuffer)
// hold what a walk from record 1 would have left there: the match, or the
// last record when nothing matches.
int firstMatch(Session& s, std::string_view prefix) {
  StationDatabase& db = s.database;
  int found = findFirstWithPrefix(s, prefix);
  if (db.stationCount < 1) return 0;
  readStation(s, found != 0 ? found : db.stationCount, s.conversation.readBuffer);
  s.conversation.stationA = s.conversation.readBuffer;
  return found;
}

// The record after the last one of the station in stationA, read into
// stationB; stationCount + 1 when the station's records end the database.
int nextStation(Session& s, int i) {
  StationDatabase& db = s.database;
  for (++i; i <= db.stationCount; ++i) {
    readStation(s, i, s.conversation.stationB);
    if (s.conversation.stationB.callsign != s.conversation.stationA.callsign) break;
  }
  return i;
}

}  // namespace

ReportOutcome prefixReport(Session& s) {
  StationDatabase& db = s.database;
  Text255& reply = s.conversation.replyBuffer;
  std::string prefix = beforeFirstBlank(s.conversation.queryText.view());
  s.conversation.queryText = prefix;
  reply = std::string(1, CR);
  reply += fillText(msg(s, 46), prefix);
  reply += CR;
  reply += CR;

  int i = prefix.empty() ? 0 : firstMatch(s, prefix);
  if (i == 0) {
    if (s.settings.runMode == RunMode::resident) {
      reply += msg(s, 47);
      reply += CR;
      flushReply(s);
    } else {
      reply.clear();  // the dispatch answers; the heading is not shown
    }
    return ReportOutcome::nothingFound;
  }
  int count = 0;
  for (;;) {
    i = nextStation(s, i);
    if (i > db.stationCount) {
      // The run reaches the end of the database: the callsign keeps its blanks.
      reply += s.conversation.stationA.callsign;
      reply += CR;
      break;
    }
    if (!s.conversation.stationB.callsign.starts_with(prefix)) {
      reply += trimmedCallsign(s.conversation.stationA.callsign);
      reply += CR;
      reply += CR;
      break;
    }
    reply += trimmedCallsign(s.conversation.stationA.callsign);
    if (++count % 8 == 0) {
      reply += CR;
      flushReply(s);
    } else {
      reply += "," + callsignFiller(s.conversation.stationA.callsign);
    }
    s.conversation.stationA = s.conversation.stationB;
  }
  flushReply(s);
  return ReportOutcome::answered;
}
