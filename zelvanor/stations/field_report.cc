// The field report: the stations users can reach inside a locator field.
#include <string>

#include "common/env.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"

namespace {

bool listed(const StationRecord& r, std::string_view field) {
  return !field.empty() && r.locator.starts_with(field) && (r.stationKind == 0 || r.stationKind == 2) &&
         !contains(r.frequency, "-1.0") && r.frequency != nineBlanks;
}

// The kind message without its first "(" and its first ")".
std::string kindWithoutParentheses(Session& s, std::uint8_t kind) {
  std::string text(msgOrNothing(s, stationKindMessage(kind)).view());
  for (char bracket : {'(', ')'})
    if (std::size_t at = text.find(bracket); at != std::string::npos) text.erase(at, 1);
  return text;
}

std::string distanceColumn(Session& s) {
  s.conversation.stationB.locator = s.conversation.stationA.locator;
  s.conversation.stationA.locator = characters(env().variable("OWNQTH").value_or(""), 1, 6);
  if (s.conversation.stationA.locator.size() == 6) return formatDistanceBearing(s.conversation.stationA.locator, s.conversation.stationB.locator);
  return "   ?? km   ??\xF8  ";
}

void appendStationLine(Session& s) {
  const StationRecord& r = s.conversation.stationA;
  Text255& reply = s.conversation.replyBuffer;
  reply = fitted(r.callsign, 9);
  reply += fitted(msg(s, propertyCode1Message(r.propertyCode1)), 15);
  reply += fitted(kindWithoutParentheses(s, r.stationKind), 12);
  reply += " ";
  reply += fitted(r.frequency, 9);
  reply += "  ";
  reply += fitted(r.locator, 6);
  reply += "  ";
  reply += distanceColumn(s);
  reply += CR;
}

}  // namespace

void fieldReport(Session& s) {
  StationDatabase& db = s.database;
  Text255& reply = s.conversation.replyBuffer;
  std::string field = beforeFirstBlank(s.conversation.queryText.view());
  s.conversation.queryText = field;
  reply = std::string(1, CR);
  reply += fillText(msg(s, 197), field);
  reply += CR;
  int count = 0;
  bool lookedAhead = false;  // stationB holds record i, read by the look-ahead below
  for (int i = 1; i <= db.stationCount; ++i) {
    // The look-ahead read record i a moment ago; reading it again would give
    // the same bytes, so it is taken from there.
    if (lookedAhead) {
      s.conversation.stationA = s.conversation.stationB;
    } else {
      readStation(s, i, s.conversation.stationA);
    }
    lookedAhead = false;
    if (listed(s.conversation.stationA, field)) {
      if (count == 0) {
        reply += CR;
        reply += msg(s, 198);
        reply += CR;
      }
      flushReply(s);
      ++count;
      appendStationLine(s);
    }
    // Further records of the same station on the same frequency count once.
    while (i < db.stationCount) {
      readStation(s, i + 1, s.conversation.stationB);
      lookedAhead = true;
      if (s.conversation.stationB.callsign != s.conversation.stationA.callsign || s.conversation.stationB.frequency != s.conversation.stationA.frequency) break;
      ++i;
    }
  }
  reply += CR;
  if (count == 0) {
    reply += msg(s, 130);
    reply += CR;
  }
  flushReply(s);
}
