// Link tables in memory, for the route search and its neighbours without a
// Zelvanor.FST: the table as the loader leaves it, and the order it has in
// the file. Used by the tests and the route-search benchmark.
#pragma once

#include <vector>

#include "tests/support/station_fixtures.h"
#include "zelvanor/stations/station_database.h"
#include "zelvanor/stations/station_records.h"

// Makes `database` one that holds `stations` blank station records and
// `links` in the given order as its link records.
void setLinkTable(StationDatabase& database, int stations, const std::vector<LinkRecord>& links);

// The links sorted by fromStation, as Zelvanor.FST holds them; the links of
// one station keep their order.
std::vector<LinkRecord> inTableOrder(std::vector<LinkRecord> links);

// Adds both directions of a link of the given cost and keeps `links` in
// table order.
void addBothWays(std::vector<FixtureLink>& links, int a, int b, int cost = 0);
