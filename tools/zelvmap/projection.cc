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
  double phi = radians(std::clamp(latitudeDegrees, -89.9, 89.9));
  return std::log(std::tan(std::numbers::pi / 4 + phi / 2));
}

MapProjection::MapProjection(const std::vector<Coordinates>& points, double left, double top, double width,
                             double height) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  double minLat = 0, maxLat = 0;
  bool first = true;
  for (const Coordinates& c : points) {
    double x = radians(c.longitude), y = mercatorY(c.latitude);
    if (first) {
      minX = maxX = x;
      minY = maxY = y;
      minLat = maxLat = c.latitude;
      first = false;
    }
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    minLat = std::min(minLat, c.latitude), maxLat = std::max(maxLat, c.latitude);
  }
  double spanX = std::max(maxX - minX, kMinimumSpan);
  double spanY = std::max(maxY - minY, kMinimumSpan);
  scale_ = std::min(width / spanX, height / spanY);
  double centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;
  originX_ = left + width / 2 - centreX * scale_;
  originY_ = top + height / 2 + centreY * scale_;
  middleLatitude_ = radians(std::clamp((minLat + maxLat) / 2, -89.9, 89.9));
}

MapPoint MapProjection::project(const Coordinates& c) const {
  return {originX_ + radians(c.longitude) * scale_, originY_ - mercatorY(c.latitude) * scale_};
}

double MapProjection::kilometresPerUnit() const { return kEarthRadiusKm * std::cos(middleLatitude_) / scale_; }
