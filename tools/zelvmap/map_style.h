// How the map shows a station and a link: the symbol by station kind, the
// colour by link state (the same states the station report's link list
// names), the stroke width by baud rate. Pure; cannot fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kKindClasses = 6;   // kinds 0..4, then "other"
inline constexpr int kStateClasses = 7;  // see linkStateClass
inline constexpr int kBaudClasses = 5;

// 0..4 for the station kinds 0..4, 5 for any other.
inline int kindClass(std::uint8_t stationKind) { return stationKind <= 4 ? stationKind : 5; }
// 0 in operation, 1 disturbed, 2 testing, 3 switched off, 4 planned,
// 5 no details (status 0 or 1), 6 any other mode.
int linkStateClass(std::uint8_t linkStatus, std::uint8_t linkMode);
// The message zelvanor's link list prints for a state class (0 for none).
int linkStateMessage(int stateClass);
// The message zelvanor's station report prints for a kind class (0 for none).
int kindMessage(int kindClass);
// 0 unknown (0 or less), 1 up to 1200, 2 up to 2400, 3 up to 9600, 4 above.
inline int baudClass(std::int32_t baud) {
  return baud <= 0 ? 0 : baud <= 1200 ? 1 : baud <= 2400 ? 2 : baud <= 9600 ? 3 : 4;
}
// The classes that give a link line its look, "s0 b3": the colour and
// dash of its state class, the width of its baud class. The one place where
// the map chooses how a link looks (the map's lines and the legend's
// samples); the style sheet gives each class its look.
std::string linkClasses(int stateClass, int baudClass);
double baudWidth(int baudClass);
std::string_view baudClassText(int baudClass);
std::string_view stateColour(int stateClass);
bool stateDashed(int stateClass);
