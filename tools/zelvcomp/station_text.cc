/*
 * Parses one line of the station list, from callsign to locator, and returns the first reason it
 * is bad. Optional fields are tested for blanks before they are parsed, so an empty one stays
 * unset while a wrong one is an error. As with the link lines, the result counts only when the
 * returned text is empty, because a failure can leave it partly filled.
 */
#include "tools/zelvcomp/station_text.h"

#include <vector>

#include "common/text.h"
#include "tools/zelvcomp/source_lines.h"
#include "tools/zelvcomp/text_fields.h"

namespace {

std::string quoted(const std::string& field) { return "\"" + trimmed(field) + "\""; }

// An optional byte field: empty leaves `out` empty.
std::string takeByte(const std::string& field, const char* name, int high,
                     std::optional<std::uint8_t>& out) {
  // Blank is tested first, so an absent value stays distinct from a written 0.
  if (trimmed(field).empty()) return "";
  auto value = parseInteger(field, 0, high);
  if (!value) return std::string(name) + " " + quoted(field) + " is not a number from 0 to " + decimal(high);
  out = static_cast<std::uint8_t>(*value);
  return "";
}

}  // namespace

std::string parseStationLine(const std::string& text, StationLine& out) {
  // Comes before the field count, so a comment line gets this explanation and not a complaint
  // about too few fields.
  if (std::string first = trimmed(text).substr(0, 1); first == "#" || first == ";") {
    return "looks like a comment (\"" + first +
           "\"), but the station list can hold none: zelvanor reads every line of it; remove the line";
  }
  std::vector<std::string> f = splitFields(text);
  // Guards the fixed indexes below.
  if (f.size() != kStationFieldCount) {
    std::string problem = f.size() < kStationFieldCount ? "too few fields" : "too many fields";
    problem += ": " + decimal(kStationFieldCount) + " expected, " + decimal(static_cast<std::int64_t>(f.size())) + " found";
    if (f.size() > kStationFieldCount) problem += " (a remark cannot hold a comma)";
    return problem;
  }
  out = StationLine{};
  if (std::string problem = callsignProblem(f[0]); !problem.empty()) return problem;
  // The callsign is checked and kept just as written, neither trimmed nor put in capitals, unlike
  // those of the link list.
  out.callsign = f[0];

  if (auto p = takeByte(f[1], "kind", 4, out.stationKind); !p.empty()) return p;
  if (!trimmed(f[2]).empty()) {
    out.updateDate = parseDate(f[2]);
    if (!out.updateDate) return "date " + quoted(f[2]) + " is not of the form YYMM";
  }
  if (auto p = takeByte(f[3], "property code 1", 255, out.propertyCode1); !p.empty()) return p;
  if (auto p = takeByte(f[4], "property code 2", 255, out.propertyCode2); !p.empty()) return p;
  if (auto p = takeByte(f[5], "property code 3", 255, out.propertyCode3); !p.empty()) return p;

  auto frequency = parseFrequency(f[6]);
  // Unlike the date or the access value, the frequency has no test for blanks: whatever
  // parseFrequency does not accept ends the line here.
  if (!frequency) {
    return "frequency " + quoted(f[6]) + " is not a number of MHz with up to three decimals below 100000, nor -1.0";
  }
  out.frequency = *frequency;

  if (!trimmed(f[7]).empty()) {
    // Parsed in a wider type against the 32-bit bounds, so the cast below cannot lose anything.
    auto access = parseInteger(f[7], INT32_MIN, INT32_MAX);
    if (!access) return "access value " + quoted(f[7]) + " is not a signed 32-bit number";
    out.accessValue = static_cast<std::int32_t>(*access);
  }

  std::string shortName = trimmed(f[8]);
  if (shortName.size() > 6) return "short name " + quoted(f[8]) + " longer than 6 characters";
  // An absent name becomes six blanks, while a shorter one such as "ABC" is kept at three
  // characters, without padding.
  out.shortName = shortName.empty() ? std::string(6, ' ') : shortName;

  if (!trimmed(f[9]).empty()) {
    out.locator = parseLocator(f[9]);
    if (!out.locator) return "locator " + quoted(f[9]) + " is not of the form AA00AA";
  }
  return "";
}
