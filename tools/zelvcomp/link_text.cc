/*
 * Parses one link line field by field and stops at the first reason it is bad. Each helper returns
 * that reason as text and stores its value only on success, so an empty text means both "no
 * problem" and "value stored". The result is usable only when parseLinkLine returns an empty text,
 * since a late failure leaves the earlier fields filled in.
 */
#include "tools/zelvcomp/link_text.h"

#include <cstdint>
#include <vector>

#include "common/text.h"
#include "tools/zelvcomp/source_lines.h"
#include "tools/zelvcomp/text_fields.h"

namespace {

std::string quoted(const std::string& field) { return "\"" + trimmed(field) + "\""; }

std::string takeByte(const std::string& field, const char* name, int high, std::uint8_t& out) {
  auto value = parseInteger(field, 0, high);
  if (!value) return std::string(name) + " " + quoted(field) + " is not a number from 0 to " + decimal(high);
  out = static_cast<std::uint8_t>(*value);
  return "";
}

std::string takeCallsign(const std::string& field, std::string& out) {
  std::string callsign = trimmed(field);
  // Capitals come before the check and the comparison, so "ab1c" and "AB1C" count as the same
  // station.
  for (char& c : callsign) c = plainUpcase(c);
  if (std::string problem = callsignProblem(callsign); !problem.empty()) return problem;
  out = callsign;
  return "";
}

}  // namespace

bool isLinkComment(const std::string& text) {
  std::string t = trimmed(text);
  return !t.empty() && t.front() == '#';
}

std::string parseLinkLine(const std::string& text, LinkLine& out) {
  std::vector<std::string> f = splitFields(text);
  // The count is settled first, which makes the fixed indexes below valid. A comma at the end of a
  // full line adds a ninth, empty field and is refused.
  if (f.size() != kLinkFieldCount) {
    return std::string(f.size() < kLinkFieldCount ? "too few fields" : "too many fields") + ": " +
           decimal(kLinkFieldCount) + " expected, " + decimal(static_cast<std::int64_t>(f.size())) + " found";
  }
  // Clears whatever an earlier line left in a reused result.
  out = LinkLine{};
  if (auto p = takeCallsign(f[0], out.fromCallsign); !p.empty()) return p;
  if (auto p = takeCallsign(f[1], out.toCallsign); !p.empty()) return p;
  if (out.fromCallsign == out.toCallsign) return "link from " + out.fromCallsign + " to itself";
  LinkRecord& r = out.record;
  if (auto p = takeByte(f[2], "link kind", 255, r.linkKind); !p.empty()) return p;
  if (auto p = takeByte(f[3], "link mode", 4, r.linkMode); !p.empty()) return p;
  auto date = parseDate(f[4]);
  if (!date) return "date " + quoted(f[4]) + " is not of the form YYMM";
  r.linkDate = *date;
  auto value = parseInteger(f[5], INT32_MIN, INT32_MAX);
  if (!value) return "link value " + quoted(f[5]) + " is not a signed 32-bit number";
  r.linkValue = static_cast<std::int32_t>(*value);
  if (auto p = takeByte(f[6], "link status", 255, r.linkStatus); !p.empty()) return p;
  if (auto p = takeByte(f[7], "link cost", 255, r.linkCost); !p.empty()) return p;
  return "";
}
