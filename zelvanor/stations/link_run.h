// The links that leave one station, as the station report lists them: the
// halving search for the first of them (first_link_search.h) and the run
// that follows it, read from the database in blocks.
//
// The search probes one record at a time, exactly as findFirstLink does.
// After a hit, the walk back to the first of the station's links and the
// walk forward over the run look at the records where a block holds them:
// a block is up to 64 link records (1600 bytes) in one read of the
// database. Walking back, a block ends just after the record asked for (so
// that the hit the walk started from is in it for the run that follows);
// walking forward, it begins at the record asked for. A run of 21 links
// costs the probes and two reads, not one read per record. Where the
// database holds its records (station_database.h), they are seen where
// they lie, without a block.
//
// A record the database cannot give (beyond linkCount, the file cut short,
// a read error: see station_database.h) fails as a single read of it
// would; what a failed read leaves is not kept, so a later read tries the
// file again. The spare entries 0 and linkCount + 1 read as links from
// station 0.
#pragma once

#include <cstdint>

#include "zelvanor/stations/station_database.h"
#include "zelvanor/stations/station_records.h"

class LinkRun {
 public:
  explicit LinkRun(StationDatabase& database) : database_(database) {}
  LinkRun(const LinkRun&) = delete;
  LinkRun& operator=(const LinkRun&) = delete;

  // The lowest link number whose fromStation is `station`, 0 when none (as
  // findFirstLink gives it).
  std::int16_t findFirst(int station);
  // Link entry k decoded into `link`, as StationDatabase::readLink gives
  // it; from the block when it holds k, else from the block read from k on.
  bool readLink(int k, LinkRecord& link);

 private:
  static constexpr int kBlockRecords = 64;
  // The bytes of link record k, reading the block that ends at k + 1
  // (walking back) or begins at k when the present one does not hold it;
  // null when the database cannot give it.
  const unsigned char* record(int k, bool walkingBack);
  StationDatabase& database_;
  int first_ = 0;  // the record at the start of the block
  int count_ = 0;  // whole records in the block
  unsigned char block_[kBlockRecords * kLinkRecordSize];
};
