#include "zelvanor/stations/station_report.h"

#include <optional>
#include <string>

#include "common/files.h"
#include "common/program_exit.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/link_list.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"
#include "zelvanor/stations/stn_file.h"

namespace {

// The remarks of the callsign's line in Zelvanor.STN; false when no line
// carries the callsign. A file that cannot be opened is a fatal input error.
// A resident conversation asks for many reports and keeps the copy of the
// file that its database load took; a single query reads only up to the
// callsign's line (under the load's lock of the set).
bool findStnLine(Session& s, StnRemarks& remarks) {
  if (s.settings.runMode == RunMode::resident) {
    StnCopy& copy = s.database.stnFile;
    if (int error = copy.refreshOnce(s.settings.stnFileName.view()); error != 0) fatalIoError(error);
    std::optional<std::string_view> line = copy.lineOf(s.conversation.queryText.view());
    if (line) remarks = stnRemarks(*line);
    return line.has_value();
  }
  TextReader stn;
  if (int error = stn.open(s.settings.stnFileName.view()); error != 0) fatalIoError(error);
  Text255 line;
  while (stn.readLine(line)) {
    if (stnLineKey(line.view()) == s.conversation.queryText.view()) {
      remarks = stnRemarks(line.view());
      return true;
    }
  }
  return false;
}

bool sameStation(const StationRecord& a, const StationRecord& b) { return a.callsign == b.callsign; }

void appendFirstBlock(Session& s, const StationRecord& a) {
  Text255& reply = s.conversation.replyBuffer;
  reply.clear();
  reply += CR;
  reply += fillText(msg(s, 132), a.callsign);
  reply += " ";
  reply += msgOrNothing(s, stationKindMessage(a.stationKind));
  reply += fillText(msg(s, 139), shownDate(a.updateDate));
  reply += CR;
  reply += msg(s, 140);
  reply += msg(s, propertyCode1Message(a.propertyCode1));
  reply += " ,  ";
  reply += msg(s, 152);
  reply += msg(s, propertyCode2Message(a.propertyCode2));
  reply += " ,  ";
  reply += msg(s, 174);
  reply += msg(s, propertyCode3Message(a.propertyCode3));
  reply += CR;
}

void appendShortNamesAndLocator(Session& s, int n) {
  StationDatabase& db = s.database;
  const StationRecord& a = s.conversation.stationA;
  Text255& reply = s.conversation.replyBuffer;
  int i = n;
  readStation(s, i, s.conversation.stationB);
  if (a.shortName != sixBlanks) {
    reply = msg(s, 186);
    reply += " ";
    while (sameStation(s.conversation.stationB, a) && i <= db.stationCount) {
      if (s.conversation.stationB.shortName != sixBlanks) {
        reply += s.conversation.stationB.shortName;
        reply += ", ";
      }
      readStation(s, ++i, s.conversation.stationB);
    }
    reply += " ";
  }
  reply += msg(s, 187);
  reply += " ";
  if (a.locator == sixBlanks) {
    reply += msg(s, 188);
  } else {
    reply += a.locator;
    reply += " = ";
    Coordinates coord = locatorToCoordinates(a.locator);
    reply += formatDegreesMinutes(s.messages, coord.longitude, false);
    reply += " ";
    reply += formatDegreesMinutes(s.messages, coord.latitude, true);
  }
  reply += CR;
}

void appendRemarks(Session& s, const StnRemarks& remarks) {
  Text255& reply = s.conversation.replyBuffer;
  if (!remarks.first.empty()) reply += fillText(msg(s, 189), remarks.first);
  if (!remarks.first.empty() && !remarks.last.empty()) reply += " ,  ";
  if (!remarks.last.empty()) reply += fillText(msg(s, 190), remarks.last);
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

void appendFrequencies(Session& s, int n) {
  StationDatabase& db = s.database;
  const StationRecord& a = s.conversation.stationA;
  Text255& reply = s.conversation.replyBuffer;
  int i = n;
  readStation(s, i, s.conversation.stationB);
  reply = msg(s, 191);
  reply += CR;
  if (contains(a.frequency, "-1.0")) {
    reply += msg(s, 192);
    reply += CR;
  } else if (a.frequency == nineBlanks) {
    reply += msg(s, 188);
    reply += CR;
  } else {
    while (sameStation(s.conversation.stationB, a) && i <= db.stationCount) {
      const StationRecord& b = s.conversation.stationB;
      reply += b.frequency;
      appendBandWord(s, reply, b.frequency);
      reply += padLeft(decimal(b.accessValue), 6);
      reply += msg(s, 195);
      reply += CR;
      readStation(s, ++i, s.conversation.stationB);
    }
  }
}

}  // namespace

ReportOutcome stationReport(Session& s) {
  StnRemarks remarks;
  if (!findStnLine(s, remarks)) return ReportOutcome::nothingFound;
  Text255& reply = s.conversation.replyBuffer;
  std::int16_t n = findStation(s, s.conversation.queryText.view());
  if (n == 0) {
    reply.clear();
    reply += CR;
    reply += fillText(msg(s, 131), s.conversation.queryText.view());
    reply += CR;
    flushReply(s);
    return ReportOutcome::answered;
  }
  readStation(s, n, s.conversation.stationA);
  appendFirstBlock(s, s.conversation.stationA);
  flushReply(s);
  appendShortNamesAndLocator(s, n);
  flushReply(s);
  appendRemarks(s, remarks);
  if (!remarks.first.empty() || !remarks.last.empty()) {
    reply += CR;
    flushReply(s);
  }
  appendFrequencies(s, n);
  flushReply(s);
  // The links header is not flushed here: it goes out with the first link.
  reply.clear();
  reply += CR;
  reply += msg(s, 196);
  reply += CR;
  linkList(s, n);
  if (s.settings.runMode == RunMode::commandLine) s.output.write("\r\n");
  return ReportOutcome::answered;
}
