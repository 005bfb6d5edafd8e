// From source lines to the records of Zelvanor.FST.
//
// Stations are sorted by their blank-padded callsign (bytes compared
// unsigned); the records of one station keep their order, and every link
// line gives two records, one starting at each end, sorted by the station
// they start from, a station's links in the order of their lines. A link
// ends at the first record of its partner. Every bad line is reported with
// its file and line number (also a second record of a station with the same
// frequency, and a second link between the same two stations, from either
// end, and the problems the line reader found, in line order); a result
// comes back only when nothing at all was reported, including by whoever
// read the files. Costs a few copies of
// the tables; the limits of 5000 station and 10000 link records hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/zelvcomp/diagnostics.h"
#include "tools/zelvcomp/source_lines.h"
#include "zelvanor/stations/station_records.h"

struct CompiledDatabase {
  std::vector<StationRecord> stations;  // station n is stations[n - 1]
  std::vector<LinkRecord> links;
};

struct SourceText {
  std::string fileName;  // as shown in messages
  std::vector<SourceLine> lines;
};

std::optional<CompiledDatabase> buildDatabase(const SourceText& stations, const SourceText& links,
                                              Diagnostics& diagnostics);
