// A data directory for route tests: Zelvanor.FST built from a list of
// stations and links (the text sources aged older), a language file whose
// line n is "M<n>" (with placeholders for the messages the route report
// fills), an optional Zelvanor.N_V, and a separate working directory for
// the connect scripts.
#pragma once

#include <string>
#include <vector>

#include "tests/support/data_directory.h"
#include "tests/support/link_table.h"
#include "tests/support/station_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zelvanor_runs.h"

struct FixtureStation {
  std::string callsign;  // padded to 9 in the file
  std::string locator = "JN48AA";
};

class RouteFixture {
 public:
  // Stations in callsign order; links in fromStation order.
  RouteFixture(const std::vector<FixtureStation>& stations, const std::vector<FixtureLink>& links);

  std::string dataDirectory() const { return dir_.file("data"); }
  std::string workDirectory() const { return dir_.file("work"); }
  void writeExclusionFile(const std::string& bytes) const;
  // Runs build/bin/zelvanor with the arguments in the working directory.
  ProgramResult run(const std::vector<std::string>& arguments) const;
  // Points the engine at the data directory and loads the database.
  bool loadInProcess(TestEngine& e) const;

 private:
  TempDir dir_;
};
