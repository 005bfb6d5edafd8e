// The loaded station database: the station records as the load read them,
// the link table, and the copy of Zelvanor.STN a resident conversation
// keeps. Its caller owns it (the front keeps one for the program) and hands
// it down in the Session; the operations on it are declared in
// zelvanor/stations/database_loader.h.
//
// One load is one snapshot of Zelvanor.FST: the station records are kept
// as the bytes the load read (decoded one at a time by readStation) and
// the link records decoded into the table, so nothing that happens to the
// file afterwards (replaced, cut short, written over) reaches the answers
// of this load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/directory_lock.h"
#include "zelvanor/stations/station_records.h"
#include "zelvanor/stations/stn_file.h"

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
  std::unique_ptr<unsigned char[]> stationBytes;  // the S records, 48 bytes each, station 1 first
  std::size_t stationByteCount = 0;
  std::vector<LinkRecord> linkTable;         // entries 0..L+1; 0 and L+1 are spare (fromStation 0)
  StnCopy stnFile;                           // Zelvanor.STN as last read (resident mode)
  // The data directory's set lock, shared, held from the load for as long
  // as this database is in use (command-line mode: until the program ends),
  // so that Zelvanor.STN read later belongs to the same set.
  DirectoryLock setLock;
};
