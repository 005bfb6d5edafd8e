// The field types shared by the two source formats.
//
// Each parser takes the text of one field and gives the value to store, or
// nothing when the text is not of that type; the caller names the field in
// its message. Blanks around a field are ignored (except by
// `callsignProblem`, which looks at the field exactly as zelvanor does).
// All functions are pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string trimmed(std::string_view text);

// A decimal integer with an optional "-" from `low` to `high`.
std::optional<std::int64_t> parseInteger(std::string_view text, std::int64_t low, std::int64_t high);

// Four digits YYMM with a month 01 to 12; zelvanor shows it as "MM/YY".
std::optional<std::string> parseDate(std::string_view text);

// The access frequency in MHz: empty gives nine blanks (unknown), "-1.0"
// (no such frequency) and a positive number with up to three decimals
// below 100000 are stored right-aligned in nine columns, the number with
// exactly three decimals ("438.2" -> "  438.200").
std::optional<std::string> parseFrequency(std::string_view text);

// A Maidenhead locator of six characters (AA00AA to RR99XX, either case,
// stored in capitals); empty gives six blanks (unknown).
std::optional<std::string> parseLocator(std::string_view text);

// Why the text is not a callsign, or empty when it is one: 1 to 9
// characters, capitals, digits and "-" only.
std::string callsignProblem(std::string_view text);

// The callsign as stored: padded with blanks to 9 characters.
std::string paddedCallsign(std::string_view callsign);
