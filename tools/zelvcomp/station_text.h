// One line of Zelvanor.STN: the fields of one station record.
//
//   CALLSIGN,KIND,YYMM,P1,P2,P3,FREQUENCY,ACCESS,SHORTNAME,LOCATOR,REMARK1,REMARK2
//
// Exactly twelve fields; the last two are the remarks that zelvanor shows,
// so a remark cannot hold a comma. Kind, date, property codes and locator
// may be left empty on the further lines of a station (they are taken from
// its first line then); whether a line is the first is the caller's
// business, so they come back as optional here. The file has no comments
// (zelvanor reads each of its lines), so a line that begins like one, with
// "#" or ";", is refused as such. parseStationLine gives the reason a line
// is bad, or an empty text. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct StationLine {
  std::string callsign;  // as written, 1 to 9 characters
  std::optional<std::uint8_t> stationKind;
  std::optional<std::string> updateDate;
  std::optional<std::uint8_t> propertyCode1;
  std::optional<std::uint8_t> propertyCode2;
  std::optional<std::uint8_t> propertyCode3;
  std::string frequency;  // as stored, nine characters
  std::int32_t accessValue = 0;
  std::string shortName;  // as stored; six blanks when none
  std::optional<std::string> locator;  // six characters; nothing when left empty
};

inline constexpr std::size_t kStationFieldCount = 12;

std::string parseStationLine(const std::string& text, StationLine& out);
