// A data directory for route tests: Zelvanor.FST built from a list of
// stations and links (the text sources aged older), a language file whose
// line n is "M<n>" (with placeholders for the messages the route report
// fills), an optional Zelvanor.N_V, and a separate working directory for
// the connect scripts.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

struct FixtureStation {
  std::string callsign;  // padded to 9 in the file
  std::string locator = "JN48AA";
};

struct FixtureLink {
  int from = 0;
  int to = 0;
  int cost = 0;
  int kind = 0;
  int mode = 0;
  int status = 0;
  int value = 0;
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
  // Loads the database into this process's zelvanor globals.
  bool loadInProcess() const;

 private:
  TempDir dir_;
};

// Both directions of a link of the given cost.
void addBothWays(std::vector<FixtureLink>& links, int a, int b, int cost = 0);
// What zelvanor writes before its answer on the command line.
std::string startOfOutput();
