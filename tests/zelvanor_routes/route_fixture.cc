/*
 * Sets up the files that route tests work on and offers two ways to use them. The constructor
 * writes the database and language file once; the exclusion file may be rewritten between runs,
 * since each run reads the directory anew. run() starts the program, while loadInProcess() loads
 * the same data into a test's engine.
 */
#include "tests/zelvanor_routes/route_fixture.h"

#include <map>

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/language_files.h"
#include "zelvanor/stations/database_loader.h"

namespace {

std::string routeLanguage() {
  std::map<int, std::string> lines = {{84, "M84[from]-[to]"}};
  for (int n : {82, 88, 89, 91, 92}) lines[n] = "M" + std::to_string(n) + "[x]";
  return languageFile("M", 237, lines);
}

}  // namespace

RouteFixture::RouteFixture(const std::vector<FixtureStation>& stations, const std::vector<FixtureLink>& links) {
  dir_.makeDirectory("data");
  dir_.makeDirectory("work");
  std::vector<StationRecord> records;
  for (const FixtureStation& s : stations) records.push_back(station(s.callsign, "  438.200", s.locator));
  writeDatabase(dir_, fstBytes(records, linkRecords(links)), "data/", {"DB0AAA,x,y\r\n", "\r\n"});
  dir_.write("data/Zelvanor.E", routeLanguage());
}

void RouteFixture::writeExclusionFile(const std::string& bytes) const { dir_.write("data/Zelvanor.N_V", bytes); }

ProgramResult RouteFixture::run(const std::vector<std::string>& arguments) const {
  return runZelvanor(dataDirectory(), arguments, {}, workDirectory());
}

bool RouteFixture::loadInProcess(TestEngine& e) const {
  e.useDataDirectory(dataDirectory(), "E");
  return loadStationDatabase(e.session);
}
