// The database statistics: stations and links with their limits, free memory.
#include <string>

#include "common/env.h"
#include "common/standard_output.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

namespace {

std::string countsLine() {
  const StationDatabase& db = zelvanor.database;
  std::string line;
  line += fillNumber(msg(36), db.stationCount).view();
  line += fillNumber(msg(37), kMaxStations).view();
  line += fillNumber(msg(38), db.linkCount).view();
  line += fillNumber(msg(39), kMaxLinks).view();
  return line;
}

// The free byte count is 64-bit but fillNumber is given 32 bits, so it is clamped first:
// 3000000000 is shown as 2147483647, a negative count as 0.
std::string memoryLine() {
  std::int64_t free = env().freeMemory();
  if (free > 2147483647) free = 2147483647;
  if (free < 0) free = 0;
  return fillNumber(msg(40), static_cast<std::int32_t>(free)).str();
}

}  // namespace

// In resident mode this describes the database already in memory and sends both lines in one
// flush, without loading anything. In command-line mode the load must come first, because
// countsLine reads its counts from zelvanor.database.
void databaseStatistics() {
  if (zelvanor.runMode == RunMode::resident) {
    Text255& reply = zelvanor.replyBuffer;
    reply.clear();
    reply += CR;
    reply += countsLine();
    reply += CR;
    reply += memoryLine();
    reply += CR;
    flushReply();
    return;
  }
  if (!loadStationDatabase()) return;
  writeStandardOutputLine(countsLine());
  writeStandardOutputLine(memoryLine());
  writeStandardOutputLine("");
}
