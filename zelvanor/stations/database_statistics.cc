// The database statistics: stations and links with their limits, free memory.
#include <string>

#include "common/env.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

namespace {

std::string countsLine(Session& s) {
  const StationDatabase& db = s.database;
  std::string line;
  line += fillNumber(msg(s, 36), db.stationCount).view();
  line += fillNumber(msg(s, 37), kMaxStations).view();
  line += fillNumber(msg(s, 38), db.linkCount).view();
  line += fillNumber(msg(s, 39), kMaxLinks).view();
  return line;
}

std::string memoryLine(Session& s) {
  std::int64_t free = env().freeMemory();
  // The value is clamped before the cast because fillNumber is given 32 bits: a reading of
  // 3221225472 shows as 2147483647, where the bare cast would give -1073741824.
  if (free > 2147483647) free = 2147483647;
  if (free < 0) free = 0;
  return fillNumber(msg(s, 40), static_cast<std::int32_t>(free)).str();
}

}  // namespace

void databaseStatistics(Session& s) {
  // Resident mode loads nothing here: the counts are those s.database already holds, and the reply
  // goes out through replyBuffer in one flush.
  if (s.settings.runMode == RunMode::resident) {
    Text255& reply = s.conversation.replyBuffer;
    reply.clear();
    reply += CR;
    reply += countsLine(s);
    reply += CR;
    reply += memoryLine(s);
    reply += CR;
    flushReply(s);
    return;
  }
  // The load has to come before countsLine, which takes both counts from s.database; when it
  // fails, neither line is written.
  if (!loadStationDatabase(s)) return;
  s.output.writeLine(countsLine(s));
  s.output.writeLine(memoryLine(s));
  s.output.writeLine("");
}
