/*
 * Lays out station database files on disk and points the in-process program state at them.
 */
#include "tests/support/data_directory.h"

#include "tests/support/language_files.h"
#include "zelvanor/core/globals.h"

void writeDatabase(const TempDir& dir, const std::string& fst, const std::string& sub, const StationSources& sources) {
  dir.write(sub + "Zelvanor.STN", sources.stn);
  dir.write(sub + "Zelvanor.LNK", sources.lnk);
  // Sets the sources back in time, so the FST written below is the newer file.
  dir.age(sub + "Zelvanor.STN", 10);
  dir.age(sub + "Zelvanor.LNK", 10);
  dir.write(sub + "Zelvanor.FST", fst);
}

void useDataDirectory(const std::string& path, const std::string& language) {
  // Resets first, since a later reset would discard the paths and language set here.
  resetZelvanor();
  zelvanor.dataDirectory = path + "/";
  zelvanor.stnFileName = path + "/Zelvanor.STN";
  zelvanor.lnkFileName = path + "/Zelvanor.LNK";
  zelvanor.currentLanguage = language;
}

void useDataDirectory(const TempDir& dir) {
  useDataDirectory(dir.path(), "G");
  writeLanguage(dir, "G");
}
