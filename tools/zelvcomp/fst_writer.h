// Writing Zelvanor.FST in one piece.
//
// encodeDatabase lays the file out: station count, link count, the station
// records, the link records, each record encoded field by field. The
// writer puts the database in place through replaceFileDurably (scratch
// file, forced, renamed, directory forced), so a crash leaves the old or
// the new database, never a part of one; on any failure before the rename
// the scratch file is removed and the old database stays. Every failure is
// reported with its file and the system's reason; none ends the program.
#pragma once

#include <string>
#include <vector>

#include "tools/zelvcomp/database_build.h"
#include "tools/zelvcomp/diagnostics.h"

std::string encodeDatabase(const CompiledDatabase& database);

bool writeDatabaseFile(const std::string& bytes, const std::string& fstName,
                       const std::string& scratchName, Diagnostics& diagnostics);

// zelvanor takes the database only when its time stamp (2-second steps) is
// later than that of each source. When the clock has not moved on far
// enough since the sources were saved, the database is dated 2 seconds
// after the newest of them, which may lie a moment in the future.
bool dateAfterSources(const std::string& fstName, const std::vector<std::string>& sources,
                      Diagnostics& diagnostics);
