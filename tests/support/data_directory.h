// zelvanor's data directory for tests: the station database with its text
// sources, and the program state that points at a directory in-process.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

// Zelvanor.STN and Zelvanor.LNK. The loader only wants them older than
// Zelvanor.FST; the station report reads its remarks from Zelvanor.STN.
struct StationSources {
  std::string stn = "DB0AAA,Somewhere,first,last\r\n";
  std::string lnk = "DB0AAA,DB0BBB\r\n";
};

// Writes <dir>/<sub>Zelvanor.STN and Zelvanor.LNK ten seconds old and
// Zelvanor.FST with `fst` new. `sub` is empty or ends in "/".
void writeDatabase(const TempDir& dir, const std::string& fst, const std::string& sub = "",
                   const StationSources& sources = {});

// A fresh zelvanor state whose data directory (and station and link file
// names) is `path`, speaking `language`.
void useDataDirectory(const std::string& path, const std::string& language);
// The same for `dir`, with the generated language G written into it.
void useDataDirectory(const TempDir& dir);
