// Fuzzes zelvcomp's reading of the two lists, whatever their bytes: the
// character set line by line, the line reader and the database built from
// them. Sections: the station list, the link list. The database, when one
// is built, keeps its limits, its order and its links within its stations.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/memory_env.h"
#include "tools/zelvcomp/database_build.h"
#include "tools/zelvcomp/diagnostics.h"
#include "tools/zelvcomp/fst_writer.h"
#include "tools/zelvcomp/source_encoding.h"
#include "tools/zelvcomp/source_lines.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<SourceLine> linesOf(const std::string& bytes) {
  DecodedSource decoded = decodeSource(bytes);
  check(decoded.text.size() <= bytes.size());
  for (std::size_t i = 1; i < decoded.convertedLines.size(); ++i)
    check(decoded.convertedLines[i - 1] < decoded.convertedLines[i]);
  for (std::size_t i = 1; i < decoded.problems.size(); ++i)
    check(decoded.problems[i - 1].first < decoded.problems[i].first);
  std::vector<SourceLine> lines = splitSourceLines(decoded);
  for (const SourceLine& line : lines) check(!line.problem.empty() || line.text.size() <= 255);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> sections = splitSections(data, size, 2);
  MemoryEnv memory;  // takes the diagnostics' lines on standard error
  setEnv(&memory);
  Diagnostics diagnostics;
  auto database = buildDatabase({"Zelvanor.STN", linesOf(sections[0])}, {"Zelvanor.LNK", linesOf(sections[1])},
                                diagnostics);
  if (database) {
    const auto stations = static_cast<std::int64_t>(database->stations.size());
    check(stations <= kMaxStations && database->links.size() <= static_cast<std::size_t>(kMaxLinks));
    for (std::size_t i = 1; i < database->stations.size(); ++i)
      check(database->stations[i - 1].callsign.str() <= database->stations[i].callsign.str());
    for (std::size_t i = 0; i < database->links.size(); ++i) {
      const LinkRecord& link = database->links[i];
      check(link.fromStation >= 1 && link.fromStation <= stations && link.toStation >= 1 && link.toStation <= stations);
      if (i > 0) check(database->links[i - 1].fromStation <= link.fromStation);
    }
    std::string bytes = encodeDatabase(*database);
    check(bytes.size() == 4 + 48 * database->stations.size() + 25 * database->links.size());
  }
  setEnv(nullptr);
  return 0;
}
