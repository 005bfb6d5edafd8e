// The field report: the stations users can reach inside a locator field.
#include <string>

#include "common/env.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"

namespace {

bool listed(const StationRecord& s, std::string_view field) {
  return !field.empty() && s.locator.starts_with(field) && (s.stationKind == 0 || s.stationKind == 2) &&
         !contains(s.frequency, "-1.0") && s.frequency != nineBlanks;
}

// The kind message without its first "(" and its first ")".
std::string kindWithoutParentheses(std::uint8_t kind) {
  std::string text(msgOrNothing(stationKindMessage(kind)).view());
  for (char bracket : {'(', ')'})
    if (std::size_t at = text.find(bracket); at != std::string::npos) text.erase(at, 1);
  return text;
}

std::string distanceColumn(StationDatabase& db) {
  db.stationB.locator = db.stationA.locator;
  db.stationA.locator = characters(env().variable("OWNQTH").value_or(""), 1, 6);
  if (db.stationA.locator.size() == 6) return formatDistanceBearing();
  return "   ?? km   ??\xF8  ";
}

void appendStationLine(StationDatabase& db) {
  const StationRecord& s = db.stationA;
  Text255& reply = zelvanor.replyBuffer;
  reply = fitted(s.callsign, 9);
  reply += fitted(msg(propertyCode1Message(s.propertyCode1)), 15);
  reply += fitted(kindWithoutParentheses(s.stationKind), 12);
  reply += " ";
  reply += fitted(s.frequency, 9);
  reply += "  ";
  reply += fitted(s.locator, 6);
  reply += "  ";
  reply += distanceColumn(db);
  reply += CR;
}

}  // namespace

void fieldReport() {
  StationDatabase& db = zelvanor.database;
  Text255& reply = zelvanor.replyBuffer;
  std::string field = beforeFirstBlank(zelvanor.queryText.view());
  zelvanor.queryText = field;
  reply = std::string(1, CR);
  reply += fillText(msg(197), field);
  reply += CR;
  int count = 0;
  bool lookedAhead = false;  // stationB holds record i, read by the look-ahead below
  for (int i = 1; i <= db.stationCount; ++i) {
    // The look-ahead read record i a moment ago; reading it again would give
    // the same bytes, so it is taken from there.
    if (lookedAhead) {
      db.stationA = db.stationB;
    } else {
      readStation(i, db.stationA);
    }
    lookedAhead = false;
    if (listed(db.stationA, field)) {
      if (count == 0) {
        reply += CR;
        reply += msg(198);
        reply += CR;
      }
      flushReply();
      ++count;
      appendStationLine(db);
    }
    // Further records of the same station on the same frequency count once.
    while (i < db.stationCount) {
      readStation(i + 1, db.stationB);
      lookedAhead = true;
      if (db.stationB.callsign != db.stationA.callsign || db.stationB.frequency != db.stationA.frequency) break;
      ++i;
    }
  }
  reply += CR;
  if (count == 0) {
    reply += msg(130);
    reply += CR;
  }
  flushReply();
}
