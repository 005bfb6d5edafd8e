#include "zelvanor/stations/locator.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <numbers>

#include "common/text.h"
#include "zelvanor/core/messages.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEarthRadiusKm = 6370.0;
constexpr char kDegreeSign = '\xF8';

// One row of base characters and one of masks, for locator positions 1 to 6.
constexpr char kBase[6] = {'A', 'A', '0', '0', 'A', 'A'};
constexpr unsigned char kMask[6] = {0xDF, 0xDF, 0xFF, 0xFF, 0xDF, 0xDF};

// The first six characters of a locator; missing characters count as blanks,
// so a short text converts like one padded with blanks.
struct SixCharacters {
  char c[6];
  explicit SixCharacters(std::string_view locator) {
    if (locator.size() >= sizeof c) {
      std::memcpy(c, locator.data(), sizeof c);  // the usual locator: one fixed-size move
      return;
    }
    for (std::size_t k = 0; k < sizeof c; ++k) c[k] = k < locator.size() ? locator[k] : ' ';
  }
  bool blank() const { return std::memcmp(c, "      ", sizeof c) == 0; }
};

// Value of character k (0-based): (code AND mask) - base, as an unsigned byte.
int characterValue(const SixCharacters& six, int k) {
  auto code = static_cast<unsigned char>(six.c[k]);
  auto masked = static_cast<unsigned char>(code & kMask[k]);
  return static_cast<std::uint8_t>(masked - static_cast<unsigned char>(kBase[k]));
}

double radians(double degrees) { return degrees * kPi / 180.0; }

// Two stations' points in radians, with the sines and cosines that the
// distance and the bearing take of them, and the angle between them seen
// from the earth's centre: its cosine and the angle itself.
struct Points {
  double lonA, latA, lonB, latB;
  double sinLatA, cosLatA, sinLatB, cosLatB;
  double centralCosine, centralAngle;
};

Points stationPoints(std::string_view locatorA, std::string_view locatorB) {
  Coordinates a = locatorToCoordinates(locatorA);
  Coordinates b = locatorToCoordinates(locatorB);
  Points p{};
  p.lonA = radians(a.longitude);
  p.latA = radians(a.latitude);
  p.lonB = radians(b.longitude);
  p.latB = radians(b.latitude);
  p.sinLatA = std::sin(p.latA);
  p.cosLatA = std::cos(p.latA);
  p.sinLatB = std::sin(p.latB);
  p.cosLatB = std::cos(p.latB);
  p.centralCosine = std::cos(p.lonB - p.lonA) * p.cosLatB * p.cosLatA + p.sinLatB * p.sinLatA;
  p.centralAngle = arcCosine(p.centralCosine);
  return p;
}

double distanceOf(const Points& p) {
  for (double v : {p.lonA, p.latA, p.lonB, p.latB})
    if (std::fabs(v) > kPi) return unknownDistance;
  if (std::fabs(p.centralCosine) < 0.75) return unknownDistance;
  return kEarthRadiusKm * p.centralAngle;
}

double bearingOf(const Points& p) {
  double delta = p.centralAngle;
  double denominator = std::sin(delta) * p.cosLatA;
  // Equal locators have no course; 0 keeps the printed number defined.
  if (denominator == 0.0) return 0.0;
  double x = (p.sinLatB - std::cos(delta) * p.sinLatA) / denominator;
  double a = arcCosine(x) * 180.0 / kPi;
  return std::sin(p.lonB - p.lonA) < 0 ? 360.0 - a : a;
}

// The number in two columns, a leading blank written as "0".
void appendTwoDigits(Text255& out, std::int64_t value) {
  ShortString<24> text;
  appendPaddedDecimal(text, value, 2);
  if (text[0] == ' ') text[0] = '0';
  out += text.view();
}

}  // namespace

Coordinates locatorToCoordinates(std::string_view locator) {
  const SixCharacters six(locator);
  if (six.blank()) return {0.0, 0.0};
  int w[6];
  for (int k = 0; k < 6; ++k) w[k] = characterValue(six, k);
  auto longitudeDegrees = static_cast<std::int16_t>(20 * w[0] + 2 * w[2] - 180);
  auto latitudeDegrees = static_cast<std::int16_t>(10 * w[1] + w[3] - 90);
  return {longitudeDegrees + w[4] / 12.0 + 1.0 / 24.0, latitudeDegrees + w[5] / 24.0 + 1.0 / 48.0};
}

void appendDegreesMinutes(Text255& out, MessageCatalog& messages, double x, bool isLatitude) {
  double d = std::trunc(x);
  if (!(std::fabs(d) <= 360.0)) {
    out += "??";
    out += kDegreeSign;
    out += "?" "?'";
    return;
  }
  auto degrees = static_cast<std::int64_t>(d);
  auto minutes = static_cast<std::int64_t>(std::trunc((x - d) * 60.0));
  int hemisphere = isLatitude ? (x > 0 ? 31 : 32) : (x > 0 ? 33 : 34);
  appendPaddedDecimal(out, std::llabs(degrees), 3);
  out += kDegreeSign;
  appendTwoDigits(out, std::llabs(minutes));
  out += '\'';
  out += messageView(messages, hemisphere);
}

std::string formatDegreesMinutes(MessageCatalog& messages, double x, bool isLatitude) {
  Text255 text;
  appendDegreesMinutes(text, messages, x, isLatitude);
  return text.str();
}

double arcCosine(double x) {
  double t = 1.0 - x * x;
  if (t > 0) return kPi / 2.0 - std::atan(x / std::sqrt(t));
  // |x| reached or passed 1 (by rounding, on a common meridian): the ends.
  return x > 0 ? 0.0 : kPi;
}

double distanceKm(std::string_view locatorA, std::string_view locatorB) {
  return distanceOf(stationPoints(locatorA, locatorB));
}

double bearingDegrees(std::string_view locatorA, std::string_view locatorB) {
  return bearingOf(stationPoints(locatorA, locatorB));
}

DistanceBearing distanceAndBearing(std::string_view locatorA, std::string_view locatorB) {
  const Points p = stationPoints(locatorA, locatorB);
  return {distanceOf(p), bearingOf(p)};
}

void appendDistanceBearing(Text255& out, double km, double bearing) {
  ShortString<24> t;
  appendPaddedDecimal(t, roundHalfAway(km), 5);
  if (t[0] == '-') {
    out += "   ?? km   ??";
    out += kDegreeSign;
    out += "  ";
    return;
  }
  out += t.view();
  out += " km  ";
  if (t.view() == "    0") {
    out += "  -   ";
    return;
  }
  appendPaddedDecimal(out, roundHalfAway(bearing), 3);
  out += kDegreeSign;
  out += "  ";
}

std::string formatDistanceBearing(double km, double bearing) {
  Text255 column;
  appendDistanceBearing(column, km, bearing);
  return column.str();
}

std::string formatDistanceBearing(std::string_view locatorA, std::string_view locatorB) {
  const DistanceBearing course = distanceAndBearing(locatorA, locatorB);
  return formatDistanceBearing(course.km, course.bearing);
}
