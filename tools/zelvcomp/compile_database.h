// One run of the compiler: read both sources, build, write, date.
//
// compileDatabase works in place: the database beside the lists, and a list
// that came in UTF-8 saved again in code page 437. compileInto leaves the
// sysop's lists as they are and puts Zelvanor.STN and Zelvanor.LNK in code
// page 437 with Zelvanor.FST into zelvanor's data directory as one set
// (install_set.h).
//
// Both give the program's exit code and what goes to standard output: 0 and
// a summary line when the database was written; 1 when a source is bad or
// missing or a file cannot be written (every reason has been written to
// standard error then, and the old database, if any, is left as it was);
// compileInto gives 2 when both directories are the same. Neither ends the
// program.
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

struct CompileResult {
  int exitCode = 0;
  std::string output;  // for standard output
};

CompileResult compileDatabase(const CompilePaths& paths);
CompileResult compileInto(const std::string& sourceDirectory, const std::string& dataDirectory);
