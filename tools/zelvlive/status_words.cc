/*
 * Codes are used directly as indexes into the tables, so the order of the rows is what gives each
 * code its meaning.
 */
#include "tools/zelvlive/status_words.h"

#include <array>

namespace {

constexpr StatusWord kUnknown{"unknown", "unknown"};

constexpr std::array<StatusWord, 7> kStationStatus{{
    {"operational", "operational"},
    {"testing", "testing"},
    {"faulty", "faulty"},
    {"switchedOff", "switched off"},
    {"beingBuilt", "being built"},
    {"planned", "planned"},
    {"partTime", "part-time"},
}};

constexpr std::array<StatusWord, 5> kLinkMode{{
    {"inOperation", "in operation"},
    {"disturbed", "disturbed"},
    {"testing", "testing"},
    {"switchedOff", "switched off"},
    {"planned", "planned"},
}};

}  // namespace

StatusWord stationStatusWord(std::uint8_t propertyCode1) {
  // 6 gives "partTime", the last row; 7 and above give "unknown".
  return propertyCode1 < kStationStatus.size() ? kStationStatus[propertyCode1] : kUnknown;
}

StatusWord linkModeWord(std::uint8_t linkMode, std::uint8_t linkStatus) {
  // The status goes first: with 0 or 1 the mode is not looked at, even when it is out of range.
  if (linkStatus <= 1) return {"noDetails", "no details"};
  return linkMode < kLinkMode.size() ? kLinkMode[linkMode] : kUnknown;
}
