// Data at the database limits, for the benchmarks.
//
// writeLimitData fills a directory with a station network (Zelvanor.STN and
// Zelvanor.LNK in zelvcomp's source format, compiled into Zelvanor.FST), the
// language files copied from the sample data, and two mailbox trees:
// mailbox/ with users.zub, tallymox.cfg, init.zub, bulletin.zub,
// harkback.chk, tell.dat (a tenth of the list's lines) and the tell board's
// list.zub, every 40th line a new request (the state harkback works on), and mailbox-post/ with the same list after
// harkback ran and one answer file per allowed request (the state harkpost
// works on). `percent` scales every count: 100 is 5000 station records,
// 10000 link records, 100,000 users and 10,000 list lines.
//
// The network: a backbone of 25 hubs in a chain across the continent (west
// to east), each hub with three frequency records, and branches of up to
// eight stations hanging off every hub; the remaining link lines join
// stations of neighbouring branches at a high cost, so a route between the
// two ends of the backbone follows it (24 links) while the search has to
// look at every station. The chosen names the benchmarks query are in
// LimitDataNames. Everything is deterministic: the same percent gives the
// same bytes.
#pragma once

#include <string>

struct LimitDataNames {
  std::string firstHub;       // west end of the backbone, three records, many links
  std::string lastHub;        // east end of the backbone
  std::string routePrefix;    // four characters, no station, more than ten matches
  std::string listPrefix;     // five characters: the prefix report
  std::string frequency;      // matches some hundred records
  std::string field;          // a locator field with many stations
  std::string mailbox;        // a MyBBS with many users
  int stationRecords = 0;
  int linkLines = 0;
  int users = 0;
  int listLines = 0;
  int requests = 0;
};

// Writes everything; `languageSource` is the directory holding Zelvanor.G,
// Zelvanor.E and Zelvanor.SPK. Gives 0, or a non-zero code after a message
// on standard error.
int writeLimitData(const std::string& directory, int percent, const std::string& languageSource,
                   LimitDataNames& names);
