// Loading Zelvanor.FST and reading from it: station records, station
// lookup by callsign, first link of a station.
//
// loadStationDatabase checks that the file is newer than Zelvanor.STN and
// Zelvanor.LNK and reads it once, through one open: the counts, the station
// records (kept as read) and the link table, into the session's database. On
// failure it reports one of six errors through flushReply, names the file
// and the cause in a line on standard error (for an out-of-date database
// the files and their modification times) and returns false, keeping the
// database of the last good load; a failed read of the file reports
// nothing and leaves its error in the conversation's ioError. Before it looks at the files it takes the
// data directory's set lock shared (common/directory_lock.h), waiting while
// zelvcomp puts a new set in place; in command-line mode the database keeps
// it until it is given up, so Zelvanor.STN read later is of the same set;
// in resident mode the load takes Zelvanor.STN into memory (the database's
// stnFile) under it and gives it back. A file replaced or
// changed after the load is seen whole by the next load and not before.
// It costs the file's size in memory (at most some 440 KB) and a few reads.
// readStation decodes one record of the last load into the conversation's readBuffer and
// copies it to the destination; station numbers outside 1..stationCount
// read nothing, and a record the snapshot does not hold leaves readBuffer
// as it was. findStation (key upper-cased, compared with the 9-character
// callsigns) and findFirstLink give the first of equal records, 0 when
// nothing is found, and cannot fail. findFirstWithPrefix gives the first
// station whose callsign begins with the prefix (0: none) by a halving
// search over the records, which are sorted by callsign, with some
// log2(S) + 2 record reads into readBuffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"
#include "zelvanor/core/session.h"
#include "zelvanor/stations/station_database.h"

#include "zelvanor/stations/station_records.h"

// dataDirectory + "Zelvanor.FST", the name every read of the database uses,
// composed in place (a record read allocates nothing for it).
class FstFileName {
 public:
  explicit FstFileName(std::string_view dataDirectory);
  std::string_view view() const { return std::string_view(text_, size_); }

 private:
  char text_[Text255::capacity + 12];
  std::size_t size_ = 0;
};
bool loadStationDatabase(Session& s);
void readStation(Session& s, int n, StationRecord& destination);
// The kStationRecordSize bytes of record n of the last load, or null for a
// number outside 1..stationCount or a record the snapshot does not hold.
const unsigned char* stationRecordBytes(const StationDatabase& database, int n);
std::int16_t findStation(Session& s, std::string_view key);
std::int16_t findFirstLink(const StationDatabase& database, int station);
int findFirstWithPrefix(Session& s, std::string_view prefix);
