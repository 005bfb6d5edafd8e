/*
 * Writes a station database to disk and points an engine's settings and messages at a directory.
 */
#include "tests/support/data_directory.h"

#include "tests/support/language_files.h"

void writeDatabase(const TempDir& dir, const std::string& fst, const std::string& sub, const StationSources& sources) {
  dir.write(sub + "Zelvanor.STN", sources.stn);
  dir.write(sub + "Zelvanor.LNK", sources.lnk);
  // Set back by ten seconds, so the sources are clearly older than the Zelvanor.FST written last.
  dir.age(sub + "Zelvanor.STN", 10);
  dir.age(sub + "Zelvanor.LNK", 10);
  dir.write(sub + "Zelvanor.FST", fst);
}

void TestEngine::useDataDirectory(const std::string& path, const std::string& language) {
  settings.useDataDirectory(path + "/");
  messages.dataDirectory = path + "/";
  messages.currentLanguage = language;
}

void TestEngine::useDataDirectory(const TempDir& dir) {
  useDataDirectory(dir.path(), "G");
  writeLanguage(dir, "G");
}
