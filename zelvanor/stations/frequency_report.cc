// The frequency report: the stations whose frequency text contains the query.
#include <string>

#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

namespace {

// Puts blanks in front until the decimal point stands at position 5 or
// later, one column left of where the frequency field has it: a query of
// 438.2 then matches "  438.200" but 38.2 does not.
void alignDecimalPoint(ShortString<9>& query) {
  for (std::size_t point = query.view().find('.'); point != std::string_view::npos && point + 1 < 5;
       point = query.view().find('.'))
    query = " " + query.str();
}

}  // namespace

void frequencyReport(Session& s) {
  StationDatabase& db = s.database;
  Text255& reply = s.conversation.replyBuffer;
  ShortString<9>& query = s.conversation.queryText;
  query = beforeFirstBlank(query.view());
  if (!contains(query.view(), ".")) query += ".";
  reply = std::string(1, CR);
  reply += fillText(msg(s, 129), query.view());
  reply += CR;
  alignDecimalPoint(query);

  int count = 0;
  if (query.view() != "    .") {
    std::string previous;
    for (int i = 1; i <= db.stationCount; ++i) {
      readStation(s, i, s.conversation.stationA);
      if (!contains(s.conversation.stationA.frequency, query.view())) continue;
      if (count % 8 == 0) {
        reply += CR;
        flushReply(s);
      } else {
        reply += "," + callsignFiller(previous);
      }
      previous = s.conversation.stationA.callsign;
      reply += trimmedCallsign(previous);
      ++count;
      // The stations right after it on the same frequency text are left out.
      while (i < db.stationCount) {
        readStation(s, i + 1, s.conversation.stationB);
        if (s.conversation.stationB.frequency != s.conversation.stationA.frequency) break;
        ++i;
      }
    }
  }
  reply += CR;
  if (count == 0) {
    reply += msg(s, 130);
    reply += CR;
  }
  reply += CR;
  flushReply(s);
}
