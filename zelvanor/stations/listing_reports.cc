// The listings over the whole database: the stations on a frequency, the
// callsigns that begin with a prefix, and the database statistics.
#include "zelvanor/stations/listing_reports.h"

#include <string>

#include "common/env.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_walk.h"

namespace {

// Puts blanks in front until the decimal point stands at position 5 or
// later, one column left of where the frequency field has it: a query of
// 438.2 then matches "  438.200" but 38.2 does not.
void alignDecimalPoint(ShortString<9>& query) {
  for (std::size_t point = query.view().find('.'); point != std::string_view::npos && point + 1 < 5;
       point = query.view().find('.'))
    query = " " + query.str();
}

// Callsigns eight to a line, each flushed line ended by CR; the ones
// between are followed by "," and blanks up to nine characters. The first
// line goes out with what the buffer holds before it.
void appendCallsignLines(Session& s, const std::vector<std::string>& callsigns, std::size_t count) {
  Text255& reply = s.conversation.replyBuffer;
  for (std::size_t n = 0; n < count; ++n) {
    if (n % 8 == 0) {
      reply += CR;
      flushReply(s);
    } else {
      reply += "," + callsignFiller(callsigns[n - 1]);
    }
    reply += trimmedCallsign(callsigns[n]);
  }
}

std::string countsLine(Session& s, const StatisticsValue& v) {
  std::string line;
  line += fillNumber(msg(s, 36), v.stationCount).view();
  line += fillNumber(msg(s, 37), v.stationLimit).view();
  line += fillNumber(msg(s, 38), v.linkCount).view();
  line += fillNumber(msg(s, 39), v.linkLimit).view();
  return line;
}

std::string memoryLine(Session& s, const StatisticsValue& v) { return fillNumber(msg(s, 40), v.freeMemory).str(); }

}  // namespace

FrequencyReportValue computeFrequencyReport(Session& s) {
  Conversation& c = s.conversation;
  FrequencyReportValue v;
  ShortString<9>& query = c.queryText;
  query = beforeFirstBlank(query.view());
  if (!contains(query.view(), ".")) query += ".";
  v.shownQuery = query.str();
  alignDecimalPoint(query);
  if (query.view() == "    .") return v;
  const int count = s.database.stationCount;
  StationWalk walk(s.database);
  for (int i = 1; i <= count; ++i) {
    const unsigned char* record = walk.record(i);
    if (record == nullptr) break;
    if (!contains(stationFrequencyIn(record), query.view())) continue;
    v.callsigns.emplace_back(stationCallsignIn(record));
    // The stations right after it on the same frequency text are left out.
    const std::string frequency(stationFrequencyIn(record));
    while (i < count) {
      const unsigned char* next = walk.record(i + 1);
      if (next == nullptr || stationFrequencyIn(next) != frequency) break;
      ++i;
    }
  }
  return v;
}

void writeFrequencyReport(Session& s, const FrequencyReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  reply = std::string(1, CR);
  reply += fillText(msg(s, 129), v.shownQuery);
  reply += CR;
  appendCallsignLines(s, v.callsigns, v.callsigns.size());
  reply += CR;
  if (v.callsigns.empty()) {
    reply += msg(s, 130);
    reply += CR;
  }
  reply += CR;
  flushReply(s);
}

void frequencyReport(Session& s) {
  FrequencyReportValue v = computeFrequencyReport(s);
  if (!readsFailed(s)) writeFrequencyReport(s, v);
}

PrefixReportValue computePrefixReport(Session& s) {
  Conversation& c = s.conversation;
  PrefixReportValue v;
  v.prefix = beforeFirstBlank(c.queryText.view());
  c.queryText = v.prefix;
  if (v.prefix.empty()) return v;
  // The first match by a halving search; afterwards stationA (and
  // readBuffer) hold what a walk from record 1 would have left there: the
  // match, or the last record when nothing matches.
  int i = findFirstWithPrefix(s, v.prefix);
  if (s.database.stationCount < 1) return v;
  readStation(s, i != 0 ? i : s.database.stationCount, c.readBuffer);
  c.stationA = c.readBuffer;
  if (i == 0) return v;
  // The run of matching callsigns, each once, from the records in order.
  const int count = s.database.stationCount;
  StationWalk walk(s.database);
  std::string callsign = c.stationA.callsign.str();
  for (;;) {
    v.callsigns.push_back(callsign);
    const unsigned char* next = nullptr;
    for (++i; i <= count; ++i) {
      next = walk.record(i);
      if (next == nullptr || stationCallsignIn(next) != callsign) break;
    }
    if (i > count) {
      v.reachesEnd = true;
      break;
    }
    if (next == nullptr || !stationCallsignIn(next).starts_with(v.prefix)) break;
    callsign = stationCallsignIn(next);
  }
  return v;
}

ReportOutcome writePrefixReport(Session& s, const PrefixReportValue& v) {
  Text255& reply = s.conversation.replyBuffer;
  reply = std::string(1, CR);
  reply += fillText(msg(s, 46), v.prefix);
  reply += CR;
  reply += CR;
  if (v.callsigns.empty()) {
    if (s.settings.runMode == RunMode::resident) {
      reply += msg(s, 47);
      reply += CR;
      flushReply(s);
    } else {
      reply.clear();  // the dispatch answers; the heading is not shown
    }
    return ReportOutcome::nothingFound;
  }
  // Eight to a line; the last one ends the listing.
  const std::size_t last = v.callsigns.size() - 1;
  for (std::size_t n = 0; n < last; ++n) {
    reply += trimmedCallsign(v.callsigns[n]);
    if ((n + 1) % 8 == 0) {
      reply += CR;
      flushReply(s);
    } else {
      reply += "," + callsignFiller(v.callsigns[n]);
    }
  }
  if (v.reachesEnd) {
    // The run reaches the end of the database: the callsign keeps its blanks.
    reply += v.callsigns[last];
    reply += CR;
  } else {
    reply += trimmedCallsign(v.callsigns[last]);
    reply += CR;
    reply += CR;
  }
  flushReply(s);
  return ReportOutcome::answered;
}

ReportOutcome prefixReport(Session& s) {
  PrefixReportValue v = computePrefixReport(s);
  return readsFailed(s) ? ReportOutcome::nothingFound : writePrefixReport(s, v);
}

StatisticsValue computeStatistics(Session& s) {
  StatisticsValue v;
  v.stationCount = s.database.stationCount;
  v.linkCount = s.database.linkCount;
  std::int64_t free = env().freeMemory();
  if (free > 2147483647) free = 2147483647;
  if (free < 0) free = 0;
  v.freeMemory = static_cast<std::int32_t>(free);
  return v;
}

void writeStatistics(Session& s, const StatisticsValue& v) {
  if (s.settings.runMode == RunMode::resident) {
    Text255& reply = s.conversation.replyBuffer;
    reply.clear();
    reply += CR;
    reply += countsLine(s, v);
    reply += CR;
    reply += memoryLine(s, v);
    reply += CR;
    flushReply(s);
    return;
  }
  s.output.writeLine(countsLine(s, v));
  s.output.writeLine(memoryLine(s, v));
  s.output.writeLine("");
}

void databaseStatistics(Session& s) {
  if (s.settings.runMode == RunMode::commandLine && !loadStationDatabase(s)) return;
  writeStatistics(s, computeStatistics(s));
}
