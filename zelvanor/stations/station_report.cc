#include "zelvanor/stations/station_report.h"

#include <optional>
#include <string>

#include "common/files.h"
#include "common/program_exit.h"
#include "common/standard_output.h"
#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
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
bool findStnLine(StnRemarks& remarks) {
  if (zelvanor.runMode == RunMode::resident) {
    StnCopy& copy = zelvanor.stnFile;
    if (int error = copy.refreshOnce(zelvanor.stnFileName.view()); error != 0) fatalIoError(error);
    std::optional<std::string_view> line = copy.lineOf(zelvanor.queryText.view());
    if (line) remarks = stnRemarks(*line);
    return line.has_value();
  }
  TextReader stn;
  if (int error = stn.open(zelvanor.stnFileName.view()); error != 0) fatalIoError(error);
  Text255 line;
  while (stn.readLine(line)) {
    if (stnLineKey(line.view()) == zelvanor.queryText.view()) {
      remarks = stnRemarks(line.view());
      return true;
    }
  }
  return false;
}

bool sameStation(const StationRecord& a, const StationRecord& b) { return a.callsign == b.callsign; }

void appendFirstBlock(const StationRecord& a) {
  Text255& reply = zelvanor.replyBuffer;
  reply.clear();
  reply += CR;
  reply += fillText(msg(132), a.callsign);
  reply += " ";
  reply += msgOrNothing(stationKindMessage(a.stationKind));
  reply += fillText(msg(139), shownDate(a.updateDate));
  reply += CR;
  reply += msg(140);
  reply += msg(propertyCode1Message(a.propertyCode1));
  reply += " ,  ";
  reply += msg(152);
  reply += msg(propertyCode2Message(a.propertyCode2));
  reply += " ,  ";
  reply += msg(174);
  reply += msg(propertyCode3Message(a.propertyCode3));
  reply += CR;
}

void appendShortNamesAndLocator(int n) {
  StationDatabase& db = zelvanor.database;
  const StationRecord& a = db.stationA;
  Text255& reply = zelvanor.replyBuffer;
  int i = n;
  readStation(i, db.stationB);
  if (a.shortName != sixBlanks) {
    reply = msg(186);
    reply += " ";
    while (sameStation(db.stationB, a) && i <= db.stationCount) {
      if (db.stationB.shortName != sixBlanks) {
        reply += db.stationB.shortName;
        reply += ", ";
      }
      readStation(++i, db.stationB);
    }
    reply += " ";
  }
  reply += msg(187);
  reply += " ";
  if (a.locator == sixBlanks) {
    reply += msg(188);
  } else {
    reply += a.locator;
    reply += " = ";
    Coordinates coord = locatorToCoordinates(a.locator);
    reply += formatDegreesMinutes(coord.longitude, false);
    reply += " ";
    reply += formatDegreesMinutes(coord.latitude, true);
  }
  reply += CR;
}

void appendRemarks(const StnRemarks& remarks) {
  Text255& reply = zelvanor.replyBuffer;
  if (!remarks.first.empty()) reply += fillText(msg(189), remarks.first);
  if (!remarks.first.empty() && !remarks.last.empty()) reply += " ,  ";
  if (!remarks.last.empty()) reply += fillText(msg(190), remarks.last);
}

// The word after a frequency: 438.200 MHz and above, below, or no frequency.
void appendBandWord(Text255& reply, std::string_view frequency) {
  if (frequency.compare("  438.200") >= 0) {
    reply += msg(193);
    reply += " ";
  } else if (frequency.compare(nineBlanks) > 0) {
    reply += msg(194);
  } else {
    reply += "          ";
  }
}

void appendFrequencies(int n) {
  StationDatabase& db = zelvanor.database;
  const StationRecord& a = db.stationA;
  Text255& reply = zelvanor.replyBuffer;
  int i = n;
  readStation(i, db.stationB);
  reply = msg(191);
  reply += CR;
  if (contains(a.frequency, "-1.0")) {
    reply += msg(192);
    reply += CR;
  } else if (a.frequency == nineBlanks) {
    reply += msg(188);
    reply += CR;
  } else {
    while (sameStation(db.stationB, a) && i <= db.stationCount) {
      const StationRecord& b = db.stationB;
      reply += b.frequency;
      appendBandWord(reply, b.frequency);
      reply += padLeft(decimal(b.accessValue), 6);
      reply += msg(195);
      reply += CR;
      readStation(++i, db.stationB);
    }
  }
}

}  // namespace

ReportOutcome stationReport() {
  StnRemarks remarks;
  if (!findStnLine(remarks)) return ReportOutcome::nothingFound;
  Text255& reply = zelvanor.replyBuffer;
  std::int16_t n = findStation(zelvanor.queryText.view());
  if (n == 0) {
    reply.clear();
    reply += CR;
    reply += fillText(msg(131), zelvanor.queryText.view());
    reply += CR;
    flushReply();
    return ReportOutcome::answered;
  }
  readStation(n, zelvanor.database.stationA);
  appendFirstBlock(zelvanor.database.stationA);
  flushReply();
  appendShortNamesAndLocator(n);
  flushReply();
  appendRemarks(remarks);
  if (!remarks.first.empty() || !remarks.last.empty()) {
    reply += CR;
    flushReply();
  }
  appendFrequencies(n);
  flushReply();
  // The links header is not flushed here: it goes out with the first link.
  reply.clear();
  reply += CR;
  reply += msg(196);
  reply += CR;
  linkList(n);
  if (zelvanor.runMode == RunMode::commandLine) writeStandardOutput("\r\n");
  return ReportOutcome::answered;
}
