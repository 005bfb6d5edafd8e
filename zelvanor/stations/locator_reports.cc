// The locator report (where a locator lies, seen from the own station) and
// the field report (the stations users can reach inside a locator field).
#include "zelvanor/stations/locator_reports.h"

#include <cstring>
#include <string>

#include "common/env.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"
#include "zelvanor/stations/station_walk.h"

namespace {

// Whether the record's station is listed for the field, read in its bytes.
bool listedIn(const unsigned char* record, std::string_view field) {
  const std::uint8_t kind = stationKindIn(record);
  const std::string_view frequency = stationFrequencyIn(record);
  return !field.empty() && stationLocatorIn(record).starts_with(field) && (kind == 0 || kind == 2) &&
         !contains(frequency, "-1.0") && frequency != nineBlanks;
}

// The kind message without its first "(" and its first ")".
std::string kindWithoutParentheses(Session& s, std::uint8_t kind) {
  std::string text(msgOrNothing(s, stationKindMessage(kind)));
  for (char bracket : {'(', ')'})
    if (std::size_t at = text.find(bracket); at != std::string::npos) text.erase(at, 1);
  return text;
}

// The listed station in stationA seen from the own station; the distance
// is taken between the buffers' locators, as the report always has.
FieldStationValue fieldStation(Session& s) {
  Conversation& c = s.conversation;
  FieldStationValue v;
  const StationRecord& r = c.stationA;
  v.station = r;
  v.state = CodedText{r.propertyCode1, stationStateWord(r.propertyCode1), msg(s, propertyCode1Message(r.propertyCode1))};
  v.kind = CodedText{r.stationKind, stationKindWord(r.stationKind), Text255(kindWithoutParentheses(s, r.stationKind))};
  c.stationB.locator = c.stationA.locator;
  c.stationA.locator = characters(env().variable("OWNQTH").value_or(""), 1, 6);
  if (c.stationA.locator.size() == 6) {
    v.ownLocator = c.stationA.locator.str();
    v.distanceKm = distanceKm(c.stationA.locator, c.stationB.locator);
    v.bearingDegrees = bearingDegrees(c.stationA.locator, c.stationB.locator);
  }
  return v;
}

}  // namespace

LocatorReportValue computeLocatorReport(Session& s) {
  Conversation& c = s.conversation;
  LocatorReportValue v;
  v.query = c.queryText;
  v.locator = characters(c.queryText.view(), 1, 6);
  v.position = locatorToCoordinates(v.locator);
  c.stationA.locator = v.locator;
  c.queryText = env().variable("OWNQTH").value_or("");
  if (c.queryText.size() == 6) {
    v.ownLocator = c.queryText.str();
    c.stationB.locator = *v.ownLocator;
    v.distanceKm = distanceKm(c.stationA.locator, c.stationB.locator);
    v.bearingDegrees = bearingDegrees(c.stationA.locator, c.stationB.locator);
  }
  return v;
}

void writeLocatorReport(Session& s, const LocatorReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  reply = fillText(msg(s, 42), v.query.view());
  reply += "  ";
  reply += formatDegreesMinutes(s.messages, v.position.longitude, false) + "   " +
           formatDegreesMinutes(s.messages, v.position.latitude, true);
  reply += CR;
  reply += CR;
  flushReply(s);
  if (!v.ownLocator) return;
  auto distance = static_cast<std::int32_t>(roundHalfAway(v.distanceKm));
  reply = fillNumber(fillText(msg(s, 43), *v.ownLocator), distance);
  reply += CR;
  auto bearing = static_cast<std::int32_t>(roundHalfAway(v.bearingDegrees));
  reply += fillNumber(fillText(msg(s, 44), *v.ownLocator), bearing);
  reply += CR;
  flushReply(s);
}

void locatorReport(Session& s) { writeLocatorReport(s, computeLocatorReport(s)); }

FieldReportValue computeFieldReport(Session& s) {
  Conversation& c = s.conversation;
  const int count = s.database.stationCount;
  FieldReportValue v;
  v.field = beforeFirstBlank(c.queryText.view());
  c.queryText = v.field;
  StationWalk walk(s.database);
  unsigned char record[kStationRecordSize];  // record i, kept while the next is read
  for (int i = 1; i <= count; ++i) {
    const unsigned char* read = walk.record(i);
    if (read == nullptr) break;
    std::memcpy(record, read, sizeof record);
    if (listedIn(record, v.field)) {
      decodeStationRecord(record, c.stationA);
      v.stations.push_back(fieldStation(s));
    }
    // Further records of the same station on the same frequency count once.
    while (i < count) {
      const unsigned char* next = walk.record(i + 1);
      if (next == nullptr || stationCallsignIn(next) != stationCallsignIn(record) ||
          stationFrequencyIn(next) != stationFrequencyIn(record))
        break;
      ++i;
    }
  }
  return v;
}

void writeFieldReport(Session& s, const FieldReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  reply = std::string(1, CR);
  reply += fillText(msg(s, 197), v.field);
  reply += CR;
  // Each line waits in the buffer until the next one (or the end) comes.
  for (std::size_t n = 0; n < v.stations.size(); ++n) {
    const FieldStationValue& f = v.stations[n];
    if (n == 0) {
      reply += CR;
      reply += msg(s, 198);
      reply += CR;
    }
    flushReply(s);
    reply = fitted(f.station.callsign, 9);
    reply += fitted(f.state.text, 15);
    reply += fitted(f.kind.text, 12);
    reply += " ";
    reply += fitted(f.station.frequency, 9);
    reply += "  ";
    reply += fitted(f.station.locator, 6);
    reply += "  ";
    reply += f.ownLocator ? formatDistanceBearing(f.distanceKm, f.bearingDegrees) : "   ?? km   ??\xF8  ";
    reply += CR;
  }
  reply += CR;
  if (v.stations.empty()) {
    reply += msg(s, 130);
    reply += CR;
  }
  flushReply(s);
}

void fieldReport(Session& s) {
  FieldReportValue v = computeFieldReport(s);
  if (!readsFailed(s)) writeFieldReport(s, v);
}
