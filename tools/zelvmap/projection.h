// The map's projection: Mercator (conformal), fitted so that the given
// points fill a box of the given size, centred, with the same scale along
// both axes. Without points, or with all points in one place, a span of a
// tenth of a degree around them (or around 0/0) is shown. Pure arithmetic;
// cannot fail.
#pragma once

#include <vector>

#include "zelvanor/stations/locator.h"

struct MapPoint {
  double x = 0;
  double y = 0;
};

class MapProjection {
 public:
  MapProjection(const std::vector<Coordinates>& points, double left, double top, double width, double height);
  MapPoint project(const Coordinates& c) const;
  // Kilometres per map unit along the middle latitude of the points
  // (zelvanor's earth radius, 6370 km).
  double kilometresPerUnit() const;

 private:
  double scale_ = 1;
  double originX_ = 0, originY_ = 0;  // map position of Mercator (0, 0)
  double middleLatitude_ = 0;         // radians
};

// Mercator ordinate of a latitude in degrees (clamped to +-89.9 degrees).
double mercatorY(double latitudeDegrees);
