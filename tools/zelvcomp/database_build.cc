/*
 * Turns the lines of both lists into sorted, numbered records in two passes. The station pass
 * comes first, because a station's number is its place in the sorted table and the link pass needs
 * those numbers. The passes share the set of rejected callsigns, which keeps one bad station line
 * from causing a string of follow-up messages. Bad lines are reported and skipped rather than
 * ending the pass, and buildDatabase decides at the end, from the problem count, whether there is
 * a result.
 */
#include "tools/zelvcomp/database_build.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/text.h"
#include "tools/zelvcomp/link_text.h"
#include "tools/zelvcomp/station_text.h"
#include "tools/zelvcomp/text_fields.h"

namespace {

// A station's first line, for its further lines to refer to.
struct FirstLine {
  // Named in the message when the same station turns up again further down.
  int lineNumber = 0;
  StationRecord record;
};

// Names the first missing field, or gives an empty text when the line is complete. The locator is
// not asked for, since recordOf fills it with blanks.
std::string missingOnFirstLine(const StationLine& line) {
  if (!line.stationKind) return "kind";
  if (!line.updateDate) return "date";
  if (!line.propertyCode1) return "property code 1";
  if (!line.propertyCode2) return "property code 2";
  if (!line.propertyCode3) return "property code 3";
  return "";
}

// Fields a line leaves out come from `first`, which is null for a station's first line. The
// fallback of value_or is evaluated even when the field is present, so each one tests the pointer.
// The zeros are never used for a first line, as missingOnFirstLine has refused incomplete ones by
// then.
StationRecord recordOf(const StationLine& line, const StationRecord* first) {
  StationRecord r;
  r.callsign = paddedCallsign(line.callsign);
  r.stationKind = line.stationKind.value_or(first ? first->stationKind : 0);
  r.updateDate = line.updateDate.value_or(first ? first->updateDate.str() : "");
  r.propertyCode1 = line.propertyCode1.value_or(first ? first->propertyCode1 : 0);
  r.propertyCode2 = line.propertyCode2.value_or(first ? first->propertyCode2 : 0);
  r.propertyCode3 = line.propertyCode3.value_or(first ? first->propertyCode3 : 0);
  // These three belong to the single line and are not taken over from the first one.
  r.frequency = line.frequency;
  r.accessValue = line.accessValue;
  r.shortName = line.shortName;
  r.locator = line.locator.value_or(first ? first->locator.str() : std::string(6, ' '));
  return r;
}

// The callsign a line names, even when the line is bad.
std::string namedCallsign(const std::string& text) { return trimmed(text.substr(0, text.find(','))); }

// `rejected` gets the callsigns of bad lines, so that their links are not
// reported a second time as links to unknown stations.
std::vector<StationRecord> stationRecords(const SourceText& source, Diagnostics& diagnostics,
                                          std::set<std::string>& rejected) {
  std::vector<StationRecord> records;
  std::map<std::string, FirstLine> firstLines;
  std::map<std::pair<std::string, std::string>, int> frequencyLines;  // (callsign, frequency) -> line
  // The callsign of the line before, bad lines included: with A, a bad line of B, then A again,
  // the last line is refused as out of order.
  std::string previous;
  for (const SourceLine& source_line : source.lines) {
    auto report = [&](const std::string& reason) {
      diagnostics.reportProblem(source.fileName, source_line.number, reason);
    };
    StationLine line;
    std::string problem = source_line.problem;
    // A line the reader already found bad is not parsed, so it gets one message.
    if (problem.empty()) problem = parseStationLine(source_line.text, line);
    if (!problem.empty()) {
      report(problem);
      previous = namedCallsign(source_line.text);
      rejected.insert(paddedCallsign(previous));
      continue;
    }
    auto known = firstLines.find(line.callsign);
    // With lines A, B, A the third is refused. `previous` stays at B then, so a further A directly
    // below is refused too.
    if (known != firstLines.end() && previous != line.callsign) {
      report("station " + line.callsign + " already begun at line " + decimal(known->second.lineNumber) +
             "; the lines of a station must follow one another");
      continue;
    }
    previous = line.callsign;
    // The further lines of a station whose first line was refused: their own
    // problems are reported above, the first line's only at its own line.
    if (known == firstLines.end() && rejected.contains(paddedCallsign(line.callsign))) continue;
    // The map keeps the line that came first, so a third record with the same frequency is also
    // reported against that one.
    auto [same, added] = frequencyLines.try_emplace({line.callsign, line.frequency}, source_line.number);
    if (!added) {
      report("duplicate record of station " + line.callsign + " with the same frequency as line " +
             decimal(same->second));
      continue;
    }
    if (known == firstLines.end()) {
      if (std::string missing = missingOnFirstLine(line); !missing.empty()) {
        report(missing + " missing on the first line of station " + line.callsign);
        rejected.insert(paddedCallsign(line.callsign));
        continue;
      }
      StationRecord record = recordOf(line, nullptr);
      firstLines[line.callsign] = FirstLine{source_line.number, record};
      records.push_back(record);
    } else {
      records.push_back(recordOf(line, &known->second.record));
    }
    // Tested after adding, so a full table passes and one record more is reported. That extra
    // record stays in the table, which is how buildDatabase notices the overflow.
    if (records.size() > static_cast<std::size_t>(kMaxStations)) {
      report("more than " + decimal(kMaxStations) + " station records");
      break;
    }
  }
  // The sort must be stable: a station's first line has to stay its first record, the one that
  // links refer to.
  std::stable_sort(records.begin(), records.end(), [](const StationRecord& a, const StationRecord& b) {
    return a.callsign < b.callsign;  // std::string compares its bytes unsigned
  });
  return records;
}

std::vector<LinkRecord> linkRecords(const SourceText& source, const std::vector<StationRecord>& stations,
                                    const std::set<std::string>& rejected, Diagnostics& diagnostics) {
  std::map<std::string, std::int16_t> numbers;  // padded callsign -> its first station number
  // Runs backwards so that the lowest number is stored last and wins: for A, A, B it stores B=3,
  // A=2, then A=1. The cast fits because buildDatabase stops before this when there are too many
  // stations.
  for (std::size_t i = stations.size(); i > 0; --i) {
    numbers[stations[i - 1].callsign.str()] = static_cast<std::int16_t>(i);
  }
  std::vector<LinkRecord> records;
  std::map<std::pair<std::int16_t, std::int16_t>, int> pairLines;  // both ends, lower first -> line
  for (const SourceLine& source_line : source.lines) {
    auto report = [&](const std::string& reason) {
      diagnostics.reportProblem(source.fileName, source_line.number, reason);
    };
    // Comes before the comment test, so a problem the reader found in a comment line is reported
    // as well.
    if (!source_line.problem.empty()) {
      report(source_line.problem);
      continue;
    }
    if (isLinkComment(source_line.text)) continue;
    LinkLine line;
    if (std::string problem = parseLinkLine(source_line.text, line); !problem.empty()) {
      report(problem);
      continue;
    }
    auto from = numbers.find(paddedCallsign(line.fromCallsign));
    auto to = numbers.find(paddedCallsign(line.toCallsign));
    auto unknown = [&](const std::string& callsign) {
      if (!rejected.contains(paddedCallsign(callsign))) report("unknown station " + callsign);
    };
    // Each end is looked up on its own, so a line with two unknown stations gets two messages.
    if (from == numbers.end()) unknown(line.fromCallsign);
    if (to == numbers.end()) unknown(line.toCallsign);
    if (from == numbers.end() || to == numbers.end()) continue;
    // Puts the lower number first, so 7 to 3 and 3 to 7 both give (3, 7). std::minmax returns
    // references into `numbers`, which is not changed while they are in use.
    auto ends = std::minmax(from->second, to->second);
    auto [same, added] = pairLines.try_emplace({ends.first, ends.second}, source_line.number);
    if (!added) {
      report("link between " + line.fromCallsign + " and " + line.toCallsign + " already given at line " +
             decimal(same->second));
      continue;
    }
    LinkRecord forward = line.record;
    forward.fromStation = from->second;
    forward.toStation = to->second;
    LinkRecord backward = forward;
    std::swap(backward.fromStation, backward.toStation);
    records.push_back(forward);
    records.push_back(backward);
    if (records.size() > static_cast<std::size_t>(kMaxLinks)) {
      report("more than " + decimal(kMaxLinks) + " link records (each line gives two)");
      break;
    }
  }
  // Sorting by start alone, and stably, keeps the order of the lines: links 1-2 and 1-3 give
  // (1,2), (2,1), (1,3), (3,1), sorted to (1,2), (1,3), (2,1), (3,1).
  std::stable_sort(records.begin(), records.end(), [](const LinkRecord& a, const LinkRecord& b) {
    return a.fromStation < b.fromStation;
  });
  return records;
}

}  // namespace

std::optional<CompiledDatabase> buildDatabase(const SourceText& stations, const SourceText& links,
                                              Diagnostics& diagnostics) {
  CompiledDatabase database;
  std::set<std::string> rejected;
  database.stations = stationRecords(stations, diagnostics, rejected);
  // Must come before linkRecords, which stores station numbers in 16 bits.
  if (database.stations.size() > static_cast<std::size_t>(kMaxStations)) return std::nullopt;
  database.links = linkRecords(links, database.stations, rejected, diagnostics);
  // Tested after both passes, so one run shows the problems of both lists.
  if (diagnostics.problemCount() > 0) return std::nullopt;
  return database;
}
