// Loading Zelvanor.FST and reading from it: station records on demand,
// station lookup by callsign, first link of a station.
//
// loadStationDatabase checks that the file is newer than Zelvanor.STN and
// Zelvanor.LNK, reads the counts and the link table into zelvanor.database,
// and on failure reports one of six errors through flushReply and returns
// false. readStation opens the file for every record; station numbers
// outside 1..stationCount read nothing. findStation and findFirstLink give
// 0 when nothing is found and cannot fail.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelvanor/stations/station_records.h"

bool loadStationDatabase();
void readStation(int n, StationRecord& destination);
std::int16_t findStation(std::string_view key);
std::int16_t findFirstLink(int station);
