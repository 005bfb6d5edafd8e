// Putting a compiled station set into zelvanor's data directory as one.
//
// zelvanor checks the time stamps of Zelvanor.FST, Zelvanor.STN and
// Zelvanor.LNK, reads the database and only later reads Zelvanor.STN, so
// three renames in any order would let a query see a part of each set.
// The set is therefore put in place under the data directory's set lock
// (common/directory_lock.h), which every database load takes shared:
//
// 1. The lock is taken exclusively; when queries hold it, a note says that
//    zelvcomp waits for them (each holds it for the span of one query).
//    Holding it from here on also keeps two runs at once apart.
// 2. Each file is written beside its place as a scratch file (Zelvanor.$ST,
//    Zelvanor.$LN, Zelvanor.$$$), the lists dated 2 seconds before the
//    database so that zelvanor takes it, and each is forced to disk.
// 3. Zelvanor.STN, Zelvanor.LNK, then Zelvanor.FST are renamed into place
//    (an existing file keeps its spelling) and the directory is forced to
//    disk; then the lock is given back.
//
// A reader sees the old set or the new one. A failure before the renames
// removes the scratch files and leaves the directory as it was. A rename
// that fails (which the checks before make unlikely) or a crash between
// the renames leaves new lists beside the old database, which is then
// older than its lists: zelvanor says "out of date" (and why, on standard
// error) until zelvcomp succeeds; the old database is never taken with
// lists that are not its own. Every failure is reported with its file and
// the system's reason; none ends the program. Costs one write and two
// forced writes of each file and one forced directory, all under the lock,
// so queries wait for that long (milliseconds on an idle disk).
#pragma once

#include <string>

#include "tools/zelvcomp/diagnostics.h"

struct StationSet {
  std::string stationList;  // Zelvanor.STN, code page 437
  std::string linkList;     // Zelvanor.LNK, code page 437
  std::string database;     // Zelvanor.FST
};

// `dataDirectory` as given on the command line. True when the set is in
// place.
bool installStationSet(const StationSet& set, const std::string& dataDirectory, Diagnostics& diagnostics);
