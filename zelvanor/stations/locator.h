// Maidenhead locators and great-circle arithmetic between two locators.
//
// locatorToCoordinates gives the centre of the subsquare (six blanks give
// 0/0). distanceKm gives unknownDistance when a coordinate leaves the earth
// or the cosine of the angle is below 0.75 in magnitude. bearingDegrees is
// only for two different locators. Real arithmetic in double precision.
#pragma once

#include <string>
#include <string_view>

#include "common/short_string.h"

class MessageCatalog;

inline constexpr double unknownDistance = -10000.0;

struct Coordinates {
  double longitude = 0;
  double latitude = 0;
};

Coordinates locatorToCoordinates(std::string_view locator);
// The hemisphere's letter comes from the messages (31 to 34).
std::string formatDegreesMinutes(MessageCatalog& messages, double x, bool isLatitude);
void appendDegreesMinutes(Text255& out, MessageCatalog& messages, double x, bool isLatitude);
double arcCosine(double x);
double distanceKm(std::string_view locatorA, std::string_view locatorB);
double bearingDegrees(std::string_view locatorA, std::string_view locatorB);
// Both at once, for the price of one: the same numbers.
struct DistanceBearing {
  double km;
  double bearing;
};
DistanceBearing distanceAndBearing(std::string_view locatorA, std::string_view locatorB);
// The distance and bearing column of a report ("  627 km   35" + degree
// sign + "  "; "    0 km    -   " for 0 km; "   ?? km   ??" + degree sign +
// "  " for an unknown distance), from the numbers or from two locators.
std::string formatDistanceBearing(double km, double bearing);
// The same column appended to `out` (cut where it is full), without a temporary.
void appendDistanceBearing(Text255& out, double km, double bearing);
std::string formatDistanceBearing(std::string_view locatorA, std::string_view locatorB);
