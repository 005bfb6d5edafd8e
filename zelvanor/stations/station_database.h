// The loaded station database: station offsets, the link table and the
// three station buffers. The data lives in the program's globals
// (zelvanor/core/globals.h, member `database`); the operations on it are
// declared in zelvanor/stations/database_loader.h.
#pragma once

#include <cstdint>
#include <vector>

#include "zelvanor/stations/station_records.h"

// The offset of station record n in Zelvanor.FST: the records have one
// size and follow the counts, so the offset of every station is known
// without a table (which a load would have to fill 5000 entries of).
struct StationOffsets {
  std::int64_t operator[](std::size_t n) const {
    return kFstHeaderSize + static_cast<std::int64_t>(kStationRecordSize) * (static_cast<std::int64_t>(n) - 1);
  }
};

struct StationDatabase {
  std::int16_t stationCount = 0;
  std::int16_t linkCount = 0;
  StationOffsets stationOffsets;             // for the station numbers 1..S
  std::vector<LinkRecord> linkTable;         // entries 0..L+1; 0 and L+1 are spare (fromStation 0)
  StationRecord stationA;
  StationRecord stationB;
  StationRecord readBuffer;
};
