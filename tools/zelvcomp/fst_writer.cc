/*
 * Turns the built tables into the bytes of the database, puts them in place and then adjusts the
 * file's date. The three steps share no state, but the order matters: dateAfterSources looks at
 * the stamp of the file that writeDatabaseFile has just put there.
 */
#include "tools/zelvcomp/fst_writer.h"

#include <cstring>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/little_endian.h"
#include "tools/zelvcomp/replace_file.h"

std::string encodeDatabase(const CompiledDatabase& database) {
  std::string bytes(static_cast<std::size_t>(kFstHeaderSize) + kStationRecordSize * database.stations.size() +
                        kLinkRecordSize * database.links.size(),
                    '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  // Both counts are stored in 16 bits; the limits of 5000 and 10000 records keep them below 32767.
  putI16(out, 0, static_cast<std::int16_t>(database.stations.size()));
  putI16(out, 2, static_cast<std::int16_t>(database.links.size()));
  out += kFstHeaderSize;
  for (const StationRecord& station : database.stations) {
    encodeStationRecord(station, out);
    out += kStationRecordSize;
  }
  for (const LinkRecord& link : database.links) {
    encodeLinkRecord(link, out);
    out += kLinkRecordSize;
  }
  return bytes;
}

bool writeDatabaseFile(const std::string& bytes, const std::string& fstName,
                       const std::string& scratchName, Diagnostics& diagnostics) {
  std::optional<ReplaceFailure> failure = replaceFileDurably(bytes, fstName, scratchName);
  // False does not prove the old database is still there: a failure to force the directory comes
  // after the rename.
  if (!failure) return true;
  diagnostics.reportProblem(failure->file, 0, failure->reason);
  return false;
}

bool dateAfterSources(const std::string& fstName, const std::vector<std::string>& sources,
                      Diagnostics& diagnostics) {
  std::int64_t newest = 0;
  for (const std::string& source : sources) {
    // A source whose stamp cannot be had is passed over.
    if (auto stamp = fileTimeStamp(source)) newest = std::max(newest, *stamp);
  }
  auto stamp = fileTimeStamp(fstName);
  // An equal stamp is not enough, so sources and database stamped 1000 lead to a new stamp of
  // 1002.
  if (stamp && *stamp > newest) return true;
  if (int result = env().setModifiedTime(hostPath(fstName), newest + 2); result < 0) {
    diagnostics.reportProblem(fstName, 0,
                              std::string("written, but its time stamp cannot be set after its sources': ") +
                                  std::strerror(-result));
    return false;
  }
  return true;
}
