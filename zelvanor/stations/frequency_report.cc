// The frequency report: the stations whose frequency text contains the query.
#include <string>

#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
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

void frequencyReport() {
  StationDatabase& db = zelvanor.database;
  Text255& reply = zelvanor.replyBuffer;
  ShortString<9>& query = zelvanor.queryText;
  query = beforeFirstBlank(query.view());
  if (!contains(query.view(), ".")) query += ".";
  reply = std::string(1, CR);
  reply += fillText(msg(129), query.view());
  reply += CR;
  alignDecimalPoint(query);

  int count = 0;
  if (query.view() != "    .") {
    std::string previous;
    for (int i = 1; i <= db.stationCount; ++i) {
      readStation(i, db.stationA);
      if (!contains(db.stationA.frequency, query.view())) continue;
      if (count % 8 == 0) {
        reply += CR;
        flushReply();
      } else {
        reply += "," + callsignFiller(previous);
      }
      previous = db.stationA.callsign;
      reply += trimmedCallsign(previous);
      ++count;
      // The stations right after it on the same frequency text are left out.
      while (i < db.stationCount) {
        readStation(i + 1, db.stationB);
        if (db.stationB.frequency != db.stationA.frequency) break;
        ++i;
      }
    }
  }
  reply += CR;
  if (count == 0) {
    reply += msg(130);
    reply += CR;
  }
  reply += CR;
  flushReply();
}
