// The loaded station database: the counts of Zelvanor.FST and the reading
// of its records, the copy of Zelvanor.STN a resident conversation keeps,
// and the data directory's set lock. Its caller owns it (the front keeps
// one for the program) and hands it down in the Session; the load and the
// lookups are in zelvanor/stations/database_loader.h.
//
// The records are read in one of two forms, behind the same accessors, so
// that no report knows which one it runs on:
// - by record (a command-line query): the load keeps Zelvanor.FST open and
//   every read is one positioned read (pread) on that descriptor of the
//   records asked for. A file renamed over it is never seen (the
//   descriptor keeps the file of the load); a file cut short gives failed
//   reads; a file written over in place may give records of either
//   version, so callers check every station number a record gives against
//   the counts before they read it.
// - held (a resident conversation, the maps): the load reads the file's
//   records once (at most some 490 KB) and every read copies from there;
//   nothing that happens to the file reaches them.
// A read that the file (or what is held) cannot give whole gives false or
// fewer records and changes nothing; the first read error (an errno) is
// kept in readError() and every later read fails, so the query ends with
// it. Nothing here throws or ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/directory_lock.h"
#include "common/files.h"
#include "zelvanor/stations/station_records.h"
#include "zelvanor/stations/stn_file.h"

// The offset of station record n in Zelvanor.FST: the records have one
// size and follow the counts.
inline std::int64_t stationRecordOffset(int n) {
  return kFstHeaderSize + static_cast<std::int64_t>(kStationRecordSize) * (n - 1);
}

class StationDatabase {
 public:
  std::int16_t stationCount = 0;
  std::int16_t linkCount = 0;
  StnCopy stnFile;  // Zelvanor.STN as last read (resident mode, maps)
  // The data directory's set lock, shared, held from the load for as long
  // as this database is in use (command-line mode: until the program ends),
  // so that Zelvanor.STN read later belongs to the same set.
  DirectoryLock setLock;

  // The database reads its records from the open `file` by record, or from
  // `bytes`, the first `size` bytes of the file (counts included).
  void readByRecord(std::unique_ptr<InputFile> file);
  void hold(std::unique_ptr<unsigned char[]> bytes, std::size_t size);

  // Copies station records first.. (numbered 1..stationCount), at most
  // `count` of them, into `records` (48 bytes each); gives how many whole
  // records it copied: fewer at the end of the database or of the file, 0
  // for a `first` outside 1..stationCount. One read.
  int readStations(int first, int count, unsigned char* records);
  bool readStation(int n, unsigned char* record) { return readStations(n, 1, record) == 1; }
  // The same for link records 1..linkCount (25 bytes each).
  int readLinks(int first, int count, unsigned char* records);
  // Link entry k decoded into `link`: 1..linkCount from the file, the spare
  // entries 0 and linkCount + 1 as a link from station 0. False, and `link`
  // as it was, for any other k or a record that cannot be read.
  bool readLink(int k, LinkRecord& link);

  // The first read error of the records (an errno); 0 while none.
  int readError() const { return file_ ? file_->error() : 0; }
  // Where station record n lies in what the database holds, for tools that
  // work on a whole network at once (the maps); null by record, or for an n
  // that is not held.
  const unsigned char* heldStation(int n) const;
  // The same for link record k (1..linkCount).
  const unsigned char* heldLink(int k) const;

 private:
  // Copies `size`-byte records from `offset` on; gives the whole ones.
  int readRecords(std::int64_t offset, std::size_t size, int count, unsigned char* records);
  std::unique_ptr<InputFile> file_;
  std::unique_ptr<unsigned char[]> held_;
  std::size_t heldSize_ = 0;
};
