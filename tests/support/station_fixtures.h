// Station and link records for tests, with the values the tests' expected
// answers take for granted: a station updated 05/94 with access speed 1200
// and a blank short name, a link dated 12/96. Everything else is zero
// unless the caller gives it.
#pragma once

#include <string>
#include <vector>

#include "zelvanor/stations/station_records.h"

// The callsign is padded to nine characters as the compiler writes it.
StationRecord station(const std::string& callsign, const std::string& frequency = "  438.200",
                      const std::string& locator = "JN48AA");

// The fields of a link in the order tests list them, so that {1, 2} or
// {1, 2, cost} or {1, 2, cost, kind, mode, status, value} read as a link.
struct FixtureLink {
  int from = 0;
  int to = 0;
  int cost = 0;
  int kind = 0;
  int mode = 0;
  int status = 0;
  int value = 0;
};

LinkRecord link(const FixtureLink& fields);
std::vector<LinkRecord> linkRecords(const std::vector<FixtureLink>& fields);
