// The station records in order, a block at a time, for the reports that
// walk the database (the frequency, field and prefix listings): each
// record's bytes are seen where the block holds them, so a walk tests the
// fields in place and decodes only the records it shows.
//
// One block of 32 KiB (682 records), reused: a walk over 5000 records costs
// 8 reads of the database. A record the database cannot give (beyond
// stationCount, the file cut short, a read error: see station_database.h)
// is null, and the walk ends there. The bytes of a record stay valid until
// the next call of record().
#pragma once

#include <cstddef>

#include "zelvanor/stations/station_database.h"

class StationWalk {
 public:
  explicit StationWalk(StationDatabase& database) : database_(database) {}
  StationWalk(const StationWalk&) = delete;
  StationWalk& operator=(const StationWalk&) = delete;

  // The 48 bytes of station record n, or null. Reads the block that begins
  // at n when the present one does not hold it.
  const unsigned char* record(int n) {
    if (n >= first_ && n < first_ + count_) return block_ + static_cast<std::size_t>(n - first_) * kStationRecordSize;
    return readBlock(n);
  }

 private:
  const unsigned char* readBlock(int n);
  static constexpr int kBlockRecords = 32768 / static_cast<int>(kStationRecordSize);
  StationDatabase& database_;
  int first_ = 0;  // the record at the start of the block
  int count_ = 0;  // whole records in the block
  unsigned char block_[kBlockRecords * kStationRecordSize];
};
