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

// Mercator coordinates of a point: longitude in radians, mercatorY.
struct MercatorPoint {
  double x = 0, y = 0;
};
MercatorPoint mercator(const Coordinates& c);

// The extent of the points a projection is fitted to.
struct MercatorBounds {
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  double minLat = 0, maxLat = 0;  // degrees
  void add(const MercatorPoint& m, double latitude);
};

class MapProjection {
 public:
  MapProjection(const std::vector<Coordinates>& points, double left, double top, double width, double height);
  // The same fitted to the extent of points given in Mercator coordinates.
  static MapProjection fittedTo(const MercatorBounds& bounds, double left, double top, double width, double height);
  MapPoint project(const Coordinates& c) const { return place(mercator(c)); }
  // The same for a point already in Mercator coordinates.
  MapPoint place(const MercatorPoint& m) const { return {originX_ + m.x * scale_, originY_ - m.y * scale_}; }
  // The longitude and latitude (degrees) at a point of the map.
  Coordinates at(const MapPoint& p) const;
  // Map units per radian of longitude (and per unit of mercatorY).
  double scale() const { return scale_; }
  // Where Mercator's (0, 0) lies on the map.
  MapPoint origin() const { return {originX_, originY_}; }
  // Kilometres per map unit along the middle latitude of the points
  // (zelvanor's earth radius, 6370 km).
  double kilometresPerUnit() const;

 private:
  MapProjection() = default;
  double scale_ = 1;
  double originX_ = 0, originY_ = 0;  // map position of Mercator (0, 0)
  double middleLatitude_ = 0;         // radians
};

// Mercator abscissa of a longitude in degrees: the longitude in radians.
double mercatorX(double longitudeDegrees);
// Mercator ordinate of a latitude in degrees (clamped to +-89.9 degrees).
double mercatorY(double latitudeDegrees);
