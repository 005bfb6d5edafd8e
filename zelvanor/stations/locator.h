// Maidenhead locators and great-circle arithmetic between stationA and
// stationB of zelvanor.database.
//
// locatorToCoordinates gives the centre of the subsquare (six blanks give
// 0/0). distanceKm gives unknownDistance when a coordinate leaves the earth
// or the cosine of the angle is below 0.75 in magnitude. bearingDegrees is
// only for two different locators. Real arithmetic in double precision.
#pragma once

#include <string>
#include <string_view>

inline constexpr double unknownDistance = -10000.0;

struct Coordinates {
  double longitude = 0;
  double latitude = 0;
};

Coordinates locatorToCoordinates(std::string_view locator);
std::string formatDegreesMinutes(double x, bool isLatitude);
double arcCosine(double x);
double distanceKm();
double bearingDegrees();
std::string formatDistanceBearing();
