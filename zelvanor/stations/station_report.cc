#include "zelvanor/stations/station_report.h"

#include <optional>
#include <string>

#include "common/files.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/link_run.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/report_values.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"
#include "zelvanor/stations/stn_file.h"

namespace {

// The remarks of the callsign's line in Zelvanor.STN; false when no line
// carries the callsign, or when the file cannot be opened or read (the
// conversation's ioError then says why).
// A resident conversation (or a map) asks for many reports and keeps the
// copy of the file that its database load took; a single query reads only up to the
// callsign's line (under the load's lock of the set).
bool findStnLine(Session& s, StnRemarks& remarks) {
  if (s.settings.runMode == RunMode::resident || s.database.stnFile.isTaken()) {
    StnCopy& copy = s.database.stnFile;
    if (int error = copy.refreshOnce(s.settings.stnFileName.view()); error != 0) {
      s.conversation.ioError = error;
      return false;
    }
    std::optional<std::string_view> line = copy.lineOf(s.conversation.queryText.view());
    if (line) remarks = stnRemarks(*line);
    return line.has_value();
  }
  TextReader stn;
  if (int error = stn.open(s.settings.stnFileName.view()); error != 0) {
    s.conversation.ioError = error;
    return false;
  }
  std::string_view line;
  while (stn.readLine(line)) {
    if (stnLineHasKey(line, s.conversation.queryText.view())) {
      remarks = stnRemarks(line);
      return true;
    }
  }
  s.conversation.ioError = stn.error();
  return false;
}

CodedText coded(std::uint8_t code, std::string_view word, Text255 text) { return CodedText{code, word, text}; }

// The records of the station whose first record is n, in order: n and those
// after it with its callsign. Leaves stationB holding the record after its
// last (its last when it ends the database).
void readRecordsOf(Session& s, int n, std::vector<StationRecord>& records) {
  Conversation& c = s.conversation;
  int i = n;
  readStation(s, i, c.stationB);
  while (c.stationB.callsign == c.stationA.callsign && i <= s.database.stationCount) {
    records.push_back(c.stationB);
    readStation(s, ++i, c.stationB);
  }
}

// The links that leave station n in table order, each partner read into
// stationB (a number outside the database reads nothing: the partner is
// what stationB held before). The run ends at the first record that does
// not start at n, or that cannot be read. The run's records come in blocks
// (link_run.h).
void readLinksOf(Session& s, int n, std::vector<StationLinkValue>& links) {
  Conversation& c = s.conversation;
  if (n > s.database.stationCount) return;
  LinkRun run(s.database);
  int k = run.findFirst(n);
  LinkRecord link;
  if (!run.readLink(k, link)) return;
  readStation(s, link.fromStation, c.stationA);
  if (k == 0) return;
  for (; link.fromStation == n; ++k) {
    readStation(s, link.toStation, c.stationB);
    StationLinkValue& value = links.emplace_back();
    value.link = link;
    value.partner = c.stationB;
    const DistanceBearing course = distanceAndBearing(c.stationA.locator, c.stationB.locator);
    value.distanceKm = course.km;
    value.bearingDegrees = course.bearing;
    value.state = coded(link.linkStatus, linkStateWord(link.linkStatus, link.linkMode),
                        msgOrNothing(s, linkMessage(link.linkStatus, link.linkMode)));
    if (!run.readLink(k + 1, link)) break;
  }
}

bool noAccessList(const StationRecord& first) {
  return contains(first.frequency, "-1.0") || first.frequency == nineBlanks;
}

void appendFirstBlock(Session& s, const StationReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  reply.clear();
  reply += CR;
  appendFilled(reply, msg(s, 132), v.station.callsign);
  reply += " ";
  reply += v.kind.text;
  Text255 date;
  appendShownDate(date, v.station.updateDate);
  appendFilled(reply, msg(s, 139), date);
  reply += CR;
  reply += msg(s, 140);
  reply += v.state.text;
  reply += " ,  ";
  reply += msg(s, 152);
  reply += v.mode.text;
  reply += " ,  ";
  reply += msg(s, 174);
  reply += v.power.text;
  reply += CR;
}

void appendShortNamesAndLocator(Session& s, const StationReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  if (v.station.shortName != sixBlanks) {
    reply = msg(s, 186);
    reply += " ";
    for (const StationRecord& r : v.records) {
      if (r.shortName != sixBlanks) {
        reply += r.shortName;
        reply += ", ";
      }
    }
    reply += " ";
  }
  reply += msg(s, 187);
  reply += " ";
  if (!v.position) {
    reply += msg(s, 188);
  } else {
    reply += v.station.locator;
    reply += " = ";
    appendDegreesMinutes(reply, s.messages, v.position->longitude, false);
    reply += " ";
    appendDegreesMinutes(reply, s.messages, v.position->latitude, true);
  }
  reply += CR;
}

void appendRemarks(Session& s, const StnRemarks& remarks) {
  Text255& reply = s.conversation.replyBuffer;
  if (!remarks.first.empty()) appendFilled(reply, msg(s, 189), remarks.first);
  if (!remarks.first.empty() && !remarks.last.empty()) reply += " ,  ";
  if (!remarks.last.empty()) appendFilled(reply, msg(s, 190), remarks.last);
}

// The word after a frequency: 438.200 MHz and above, below, or no frequency.
void appendBandWord(Session& s, Text255& reply, std::string_view frequency) {
  if (frequency.compare("  438.200") >= 0) {
    reply += msg(s, 193);
    reply += " ";
  } else if (frequency.compare(nineBlanks) > 0) {
    reply += msg(s, 194);
  } else {
    reply += "          ";
  }
}

void appendFrequencies(Session& s, const StationReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  reply = msg(s, 191);
  reply += CR;
  if (contains(v.station.frequency, "-1.0")) {
    reply += msg(s, 192);
    reply += CR;
  } else if (v.station.frequency == nineBlanks) {
    reply += msg(s, 188);
    reply += CR;
  } else {
    for (const StationRecord& r : v.records) {
      reply += r.frequency;
      appendBandWord(s, reply, r.frequency);
      appendPaddedDecimal(reply, r.accessValue, 6);
      reply += msg(s, 195);
      reply += CR;
    }
  }
}

// One line per link, each flushed; whatever the replyBuffer holds goes out
// with the first.
void appendLinks(Session& s, const StationReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  for (const StationLinkValue& l : v.links) {
    reply += l.partner.callsign;
    reply += " ";
    reply += l.partner.locator;
    reply += "  ";
    appendDistanceBearing(reply, l.distanceKm, l.bearingDegrees);
    appendShownDate(reply, l.link.linkDate);
    appendPaddedDecimal(reply, l.link.linkValue, 7);
    reply += l.state.text;
    reply += CR;
    flushReply(s);
  }
}

}  // namespace

namespace {

// The report's value, the station's number given, or found by the search.
// A value as new, its lists emptied but keeping their room.
void renew(StationReportValue& v) {
  std::vector<StationRecord> records = std::move(v.records);
  std::vector<StationLinkValue> links = std::move(v.links);
  records.clear();
  links.clear();
  v = StationReportValue{};
  v.records = std::move(records);
  v.links = std::move(links);
}

// The report's value in `v`, the station's number given, or found by the
// search.
void computeValue(Session& s, std::optional<std::int16_t> number, StationReportValue& v) {
  Conversation& c = s.conversation;
  renew(v);
  v.query = c.queryText;
  v.listed = findStnLine(s, v.remarks);
  if (!v.listed) return;
  v.number = number ? *number : findStation(s, c.queryText.view());
  if (v.number == 0) return;
  v.inDatabase = true;
  readStation(s, v.number, c.stationA);
  const StationRecord& a = c.stationA;
  v.station = a;
  v.kind = coded(a.stationKind, stationKindWord(a.stationKind), msgOrNothing(s, stationKindMessage(a.stationKind)));
  v.state = coded(a.propertyCode1, stationStateWord(a.propertyCode1), msg(s, propertyCode1Message(a.propertyCode1)));
  v.mode = coded(a.propertyCode2, {}, msg(s, propertyCode2Message(a.propertyCode2)));
  v.power = coded(a.propertyCode3, {}, msg(s, propertyCode3Message(a.propertyCode3)));
  if (a.locator != sixBlanks) v.position = locatorToCoordinates(a.locator);
  readRecordsOf(s, v.number, v.records);
  // Without a list of access frequencies the report last read the first record.
  if (noAccessList(a)) readStation(s, v.number, c.stationB);
  readLinksOf(s, v.number, v.links);
}

}  // namespace

StationReportValue computeStationReport(Session& s) {
  StationReportValue v;
  computeValue(s, std::nullopt, v);
  return v;
}

ReportOutcome writeStationReport(Session& s, const StationReportValue& v) {
  if (!v.listed) return ReportOutcome::nothingFound;
  Text255& reply = s.conversation.replyBuffer;
  if (!v.inDatabase) {
    reply.clear();
    reply += CR;
    appendFilled(reply, msg(s, 131), v.query.view());
    reply += CR;
    flushReply(s);
    return ReportOutcome::answered;
  }
  appendFirstBlock(s, v);
  flushReply(s);
  appendShortNamesAndLocator(s, v);
  flushReply(s);
  appendRemarks(s, v.remarks);
  if (!v.remarks.first.empty() || !v.remarks.last.empty()) {
    reply += CR;
    flushReply(s);
  }
  appendFrequencies(s, v);
  flushReply(s);
  // The links header is not flushed here: it goes out with the first link.
  reply.clear();
  reply += CR;
  reply += msg(s, 196);
  reply += CR;
  appendLinks(s, v);
  if (s.settings.runMode == RunMode::commandLine) s.output.write("\r\n");
  return ReportOutcome::answered;
}

ReportOutcome stationReport(Session& s) {
  StationReportValue v = computeStationReport(s);
  return readsFailed(s) ? ReportOutcome::nothingFound : writeStationReport(s, v);
}

ReportOutcome stationReport(Session& s, std::int16_t number, StationReportValue& scratch) {
  computeValue(s, number, scratch);
  return readsFailed(s) ? ReportOutcome::nothingFound : writeStationReport(s, scratch);
}
