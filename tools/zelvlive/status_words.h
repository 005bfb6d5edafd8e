// The fixed words for a station's status (propertyCode1) and a link's mode
// (linkMode, or "noDetails" when linkStatus is 0 or 1), as JSON documents
// carry them, and the English text the console report shows. Values
// without a meaning give "unknown". Pure; cannot fail.
#pragma once

#include <cstdint>
#include <string_view>

struct StatusWord {
  std::string_view word;  // "switchedOff"
  std::string_view text;  // "switched off"
};

StatusWord stationStatusWord(std::uint8_t propertyCode1);
StatusWord linkModeWord(std::uint8_t linkMode, std::uint8_t linkStatus);
