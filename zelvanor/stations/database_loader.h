// Loading Zelvanor.FST and reading from it: station records, station
// lookup by callsign, first link of a station.
//
// loadStationDatabase checks that the file is newer than Zelvanor.STN and
// Zelvanor.LNK, opens it, reads its counts and checks them against the
// limits, the memory and the file's size (the records the counts promise
// must all be there). A command-line query then keeps the file open and
// reads each record when a report asks for it (DatabaseForm::byRecord); a
// resident conversation (and a map) reads the records once and holds them
// (DatabaseForm::held; see station_database.h for what each form sees of a
// file that changes). On failure it reports one of six errors through
// flushReply, names the file and the cause in a line on standard error
// (for an out-of-date database the files and their modification times) and
// returns false, keeping the database of the last good load; a failed read
// of the file reports nothing and leaves its error in the conversation's
// ioError. Before it looks at the files it takes the data directory's set
// lock shared (common/directory_lock.h), waiting while zelvcomp puts a new
// set in place; in command-line mode the database keeps it until it is
// given up, so Zelvanor.STN read later is of the same set; in resident mode
// the load takes Zelvanor.STN into memory (the database's stnFile) under it
// and gives it back. A load by record costs an open, one read of 4 bytes
// and a status; a held one the file's size in memory (at most some 490 KB)
// and one read more.
//
// readStation decodes one record into the conversation's readBuffer and
// copies it to the destination; station numbers outside 1..stationCount
// read nothing, and a record that cannot be read leaves readBuffer as it
// was (a read error becomes the conversation's ioError). findStation (key
// upper-cased, compared with the 9-character callsigns) and findFirstLink
// give the first of equal records, 0 when nothing is found, and cannot
// fail; each probe of their halving search is one record read (the walk
// back of findFirstLink reads blocks of link records: link_run.h).
// findFirstWithPrefix gives the first station whose callsign begins with the
// prefix (0: none) by a halving search over the records, which are sorted
// by callsign, with some log2(S) + 2 record reads into readBuffer.
// readsFailed tells a report whether to stop before it answers.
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
enum class DatabaseForm { byRecord, held };
// By record on the command line, held in resident mode.
bool loadStationDatabase(Session& s);
bool loadStationDatabase(Session& s, DatabaseForm form);
void readStation(Session& s, int n, StationRecord& destination);
std::int16_t findStation(Session& s, std::string_view key);
std::int16_t findFirstLink(StationDatabase& database, int station);
int findFirstWithPrefix(Session& s, std::string_view prefix);
// True when the query has an input or output error: a failed read of the
// database is then the conversation's ioError (unless an earlier error is).
bool readsFailed(Session& s);
