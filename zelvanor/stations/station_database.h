// The loaded station database: station offsets, the link table and the
// three station buffers. The data lives in the program's globals
// (zelvanor/core/globals.h, member `database`); the operations on it are
// declared in zelvanor/stations/database_loader.h.
#pragma once

#include <cstdint>
#include <vector>

#include "zelvanor/stations/station_records.h"

struct StationDatabase {
  std::int16_t stationCount = 0;
  std::int16_t linkCount = 0;
  std::vector<std::int32_t> stationOffsets;  // index 1..S; index 0 unused (a file of at most 490,004 bytes)
  std::vector<LinkRecord> linkTable;         // entries 0..L+1; 0 and L+1 are spare (fromStation 0)
  StationRecord stationA;
  StationRecord stationB;
  StationRecord readBuffer;
};
