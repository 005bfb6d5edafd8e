/*
 * Turns longitude and latitude into map positions and back. The extent of the points is gathered
 * in Mercator units first; fittedTo then derives from it one scale and one origin, on which place
 * and its inverse at both rest. Map y grows downwards while Mercator's ordinate grows northwards,
 * hence the opposite sign of y.
 */
#include "tools/zelvmap/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kEarthRadiusKm = 6370.0;
constexpr double kMinimumSpan = 0.1 * std::numbers::pi / 180.0;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

double mercatorY(double latitudeDegrees) {
  // The ordinate is infinite at a pole; the clamp keeps it finite.
  double phi = radians(std::clamp(latitudeDegrees, -89.9, 89.9));
  return std::log(std::tan(std::numbers::pi / 4 + phi / 2));
}

double mercatorX(double longitudeDegrees) { return radians(longitudeDegrees); }

MercatorPoint mercator(const Coordinates& c) { return {mercatorX(c.longitude), mercatorY(c.latitude)}; }

void MercatorBounds::add(const MercatorPoint& m, double latitude) {
  if (!any) {
    // The first point replaces the zeros, which would otherwise stretch the extent to 0/0.
    minX = maxX = m.x;
    minY = maxY = m.y;
    minLat = maxLat = latitude;
    any = true;
  }
  minX = std::min(minX, m.x), maxX = std::max(maxX, m.x);
  minY = std::min(minY, m.y), maxY = std::max(maxY, m.y);
  minLat = std::min(minLat, latitude), maxLat = std::max(maxLat, latitude);
}

namespace {

MercatorBounds boundsOf(const std::vector<Coordinates>& points) {
  MercatorBounds bounds;
  for (const Coordinates& c : points) bounds.add(mercator(c), c.latitude);
  return bounds;
}

}  // namespace

MapProjection::MapProjection(const std::vector<Coordinates>& points, double left, double top, double width,
                             double height)
    : MapProjection(fittedTo(boundsOf(points), left, top, width, height)) {}

MapProjection MapProjection::fittedTo(const MercatorBounds& b, double left, double top, double width, double height) {
  MapProjection p;
  double spanX = std::max(b.maxX - b.minX, kMinimumSpan);
  double spanY = std::max(b.maxY - b.minY, kMinimumSpan);
  // The tighter axis decides: spans of 2 by 1 in a box of 100 by 100 give min(50, 100) = 50.
  p.scale_ = std::min(width / spanX, height / spanY);
  double centreX = (b.minX + b.maxX) / 2, centreY = (b.minY + b.maxY) / 2;
  p.originX_ = left + width / 2 - centreX * p.scale_;
  p.originY_ = top + height / 2 + centreY * p.scale_;
  p.middleLatitude_ = radians(std::clamp((b.minLat + b.maxLat) / 2, -89.9, 89.9));
  return p;
}

// A Mercator unit at latitude phi covers the earth's radius times cos(phi): at 60 degrees, half of
// what it covers at the equator.
double MapProjection::kilometresPerUnit() const { return kEarthRadiusKm * std::cos(middleLatitude_) / scale_; }

Coordinates MapProjection::at(const MapPoint& p) const {
  const double x = (p.x - originX_) / scale_, y = (originY_ - p.y) / scale_;
  return Coordinates{x * 180.0 / std::numbers::pi, std::atan(std::sinh(y)) * 180.0 / std::numbers::pi};
}
