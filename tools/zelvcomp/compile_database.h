// One run of the compiler: read both sources, build, write, date.
//
// Gives the program's exit code: 0 when the database was written, 1 when
// a source is bad or missing or the database cannot be written (every
// reason has been written to standard error then, and the old database, if
// any, is left as it was). A summary line goes to standard output on success.
#pragma once

#include <string>

struct CompilePaths {
  std::string stationFile;  // Zelvanor.STN
  std::string linkFile;     // Zelvanor.LNK
  std::string databaseFile; // Zelvanor.FST
  std::string scratchFile;  // Zelvanor.$$$ beside the database
};

// The paths of the three files in a data directory ("" is the current one).
CompilePaths pathsInDirectory(const std::string& directory);
// Explicit names; the scratch file goes into the database's directory.
CompilePaths pathsOfFiles(const std::string& stationFile, const std::string& linkFile,
                          const std::string& databaseFile);

int compileDatabase(const CompilePaths& paths);
