/*
 * Turns link states, station kinds and baud classes into messages, colours, widths and class names
 * through small tables indexed by class number. The tables must keep the same class order, and an
 * index outside them gets a neutral fallback.
 */
#include "tools/zelvmap/map_style.h"

#include <algorithm>

#include "zelvanor/stations/station_messages.h"

int linkStateClass(std::uint8_t linkStatus, std::uint8_t linkMode) {
  // Classes do not follow message order: 125 gives class 2 and 124 class 3. linkStateMessage holds
  // the inverse table, so a change here needs one there.
  switch (linkMessage(linkStatus, linkMode)) {
    case 122: return 0;
    case 123: return 1;
    case 125: return 2;
    case 124: return 3;
    case 127: return 4;
    case 126: return 5;
    default: return 6;
  }
}

int linkStateMessage(int stateClass) {
  static constexpr int kMessages[kStateClasses] = {122, 123, 125, 124, 127, 126, 0};
  return stateClass >= 0 && stateClass < kStateClasses ? kMessages[stateClass] : 0;
}

int kindMessage(int kind) {
  // Kind class 5 covers many kinds, so it has no single message and gives 0.
  return kind >= 0 && kind <= 4 ? stationKindMessage(static_cast<std::uint8_t>(kind)) : 0;
}

double baudWidth(int baudClass) {
  static constexpr double kWidths[kBaudClasses] = {0.8, 1.2, 1.8, 2.6, 4.0};
  return baudClass >= 0 && baudClass < kBaudClasses ? kWidths[baudClass] : 1.0;
}

std::string_view baudClassText(int baudClass) {
  static constexpr std::string_view kTexts[kBaudClasses] = {"?", "1200", "2400", "9600", "> 9600"};
  return baudClass >= 0 && baudClass < kBaudClasses ? kTexts[baudClass] : "?";
}

std::string_view stateColour(int stateClass) {
  static constexpr std::string_view kColours[kStateClasses] = {"#1a9641", "#d7191c", "#f28e2b", "#7b3294",
                                                               "#2c7bb6", "#777777", "#b0b0b0"};
  return stateClass >= 0 && stateClass < kStateClasses ? kColours[stateClass] : "#b0b0b0";
}

bool stateDashed(int stateClass) { return stateClass == 3 || stateClass == 4; }

std::string linkClasses(int stateClass, int baudClass) {
  // Both classes are single digits.
  std::string classes = "s0 b0";
  // Clamping keeps each class to the one digit its place holds: 2 and 3 give "s2 b3", while a
  // state of 9 becomes 6. A negative state becomes 0 here, though stateColour gives it the last
  // grey.
  classes[1] = static_cast<char>('0' + std::clamp(stateClass, 0, kStateClasses - 1));
  classes[4] = static_cast<char>('0' + std::clamp(baudClass, 0, kBaudClasses - 1));
  return classes;
}
