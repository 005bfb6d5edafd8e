// The bytes of a Zelvanor.FST for tests: the two counts of the header and
// the records, written with the record codec. The counts may differ from
// the records given (to build damaged files).
#pragma once

#include <string>
#include <vector>

#include "zelvanor/stations/station_records.h"

std::string fstBytes(int stationCount, int linkCount, const std::vector<StationRecord>& stations,
                     const std::vector<LinkRecord>& links);
std::string fstBytes(const std::vector<StationRecord>& stations, const std::vector<LinkRecord>& links);
