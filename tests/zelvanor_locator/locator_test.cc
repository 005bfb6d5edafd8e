// Locator conversion, coordinate text and great-circle arithmetic, checked
// against known figures.
#include "zelvanor/stations/locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/support/data_directory.h"
#include "tests/support/language_files.h"
#include "tests/support/temp_dir.h"
#include "zelvanor/core/session_objects.h"

namespace {

// Hemisphere words 31 to 34 come from the language file; line n reads "M<n>".
class LocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.useDataDirectory(dir.path(), "E");
    dir.write("Zelvanor.E", languageFile("M", 40));
  }
  // Sets the pair the next calls work on. The order matters for bearings, which are taken from a
  // to b.
  void between(const std::string& a, const std::string& b) {
    locatorA = a;
    locatorB = b;
  }
  TempDir dir;
  TestEngine e;
  std::string locatorA, locatorB;
};

// The degree sign as the single byte of code page 437, not UTF-8. As a separate string it also
// keeps following digits out of the hex escape, which would otherwise take in the "02" of "02'".
const std::string deg = "\xF8";

// The result is the centre of the smallest square, hence half a step on top: JO62QM is 180 + 12 +
// 16/12 + 1/24 - 180 = 13.375 east. Six blanks give 0, 0 instead of going through this sum.
TEST_F(LocatorTest, CornersCentresAndCase) {
  struct Case {
    const char* locator;
    double longitude, latitude;
  } cases[] = {
      {"AA00AA", -179.958333, -89.979167}, {"RR99XX", 179.958333, 89.979167},
      {"rr99xx", 179.958333, 89.979167},   {"JN48AA", 8.041667, 48.020833},
      {"jn48aa", 8.041667, 48.020833},     {"      ", 0.0, 0.0},
      {"JO62QM", 13.375, 52.520833},
  };
  for (const Case& c : cases) {
    Coordinates got = locatorToCoordinates(c.locator);
    EXPECT_NEAR(got.longitude, c.longitude, 5e-6) << c.locator;
    EXPECT_NEAR(got.latitude, c.latitude, 5e-6) << c.locator;
  }
}

TEST_F(LocatorTest, OddBytesAndShortTextsConvertWithoutComplaint) {
  // A blank counts 191 in a letter position and 240 in a digit position;
  // 0xFF masks to 0xDF, 158 in a letter position.
  Coordinates shortOne = locatorToCoordinates("JN4");
  // The three missing characters count as blanks, one in a digit place and two in letter places,
  // so the latitude comes to about 287.98. Values off the globe are returned as they are, not
  // refused.
  EXPECT_NEAR(shortOne.longitude, 20 * 9 + 2 * 4 - 180 + 191 / 12.0 + 1 / 24.0, 1e-9);
  EXPECT_NEAR(shortOne.latitude, 10 * 13 + 240 - 90 + 191 / 24.0 + 1 / 48.0, 1e-9);
  EXPECT_EQ(locatorToCoordinates("").longitude, 0.0);  // as six blanks
  Coordinates high = locatorToCoordinates("\xFF\xFF\xFF\xFF\xFF\xFF");
  EXPECT_NEAR(high.longitude, 20 * 158 + 2 * 207 - 180 + 158 / 12.0 + 1 / 24.0, 1e-9);
}

// Minutes are cut, not rounded: 0.041667 * 60 = 2.50002 gives 02. The sign shows only in the
// hemisphere word, which is all that tells -0.5 from 0.5; latitude 0 takes word 32. At 361 degrees
// and beyond, question marks replace the figures and the word is dropped.
TEST_F(LocatorTest, DegreesMinutesWithHemisphereWords) {
  EXPECT_EQ(formatDegreesMinutes(e.messages, 8.041667, false), "  8" + deg + "02'M33");
  EXPECT_EQ(formatDegreesMinutes(e.messages, 48.020833, true), " 48" + deg + "01'M31");
  EXPECT_EQ(formatDegreesMinutes(e.messages, -75.958333, false), " 75" + deg + "57'M34");
  EXPECT_EQ(formatDegreesMinutes(e.messages, -0.5, true), "  0" + deg + "30'M32");
  EXPECT_EQ(formatDegreesMinutes(e.messages, 0.0, true), "  0" + deg + "00'M32");
  EXPECT_EQ(formatDegreesMinutes(e.messages, -179.958333, false), "179" + deg + "57'M34");
  EXPECT_EQ(formatDegreesMinutes(e.messages, 360.5, false), "360" + deg + "30'M33");
  EXPECT_EQ(formatDegreesMinutes(e.messages, 361.0, false), "??" + deg + "?" "?'");
  EXPECT_EQ(formatDegreesMinutes(e.messages, -4000.0, true), "??" + deg + "?" "?'");
}

TEST_F(LocatorTest, ArcCosineEndsAndOvershoot) {
  EXPECT_DOUBLE_EQ(arcCosine(1.0), 0.0);
  EXPECT_DOUBLE_EQ(arcCosine(-1.0), std::numbers::pi);
  // Rounding can carry a computed cosine just past 1, where std::acos gives NaN; the ends must
  // hold instead.
  EXPECT_DOUBLE_EQ(arcCosine(1.0 + 1e-15), 0.0);
  EXPECT_DOUBLE_EQ(arcCosine(-1.0 - 1e-15), std::numbers::pi);
  EXPECT_NEAR(arcCosine(0.0), std::numbers::pi / 2, 1e-15);
  EXPECT_NEAR(arcCosine(0.5), std::acos(0.5), 1e-12);
}

// The way back is not the way out plus 180: 35.12 becomes 219.22, not 215.12, since meridians
// converge towards the pole.
TEST_F(LocatorTest, DistancesAndBearings) {
  struct Case {
    const char *from, *to;
    double km, bearing;
  } cases[] = {
      {"JN48AA", "JN48BA", 6.197, 89.97},  {"JN48AA", "JN48AB", 4.632, 0.0},
      {"JN48AB", "JN48AA", 4.632, 180.0},  {"JN48AA", "JO62QM", 627.275, 35.12},
      {"JO62QM", "JN48AA", 627.275, 219.22},
  };
  for (const Case& c : cases) {
    between(c.from, c.to);
    EXPECT_NEAR(distanceKm(locatorA, locatorB), c.km, 0.0005) << c.from << " " << c.to;
    EXPECT_NEAR(bearingDegrees(locatorA, locatorB), c.bearing, 0.005) << c.from << " " << c.to;
  }
}

TEST_F(LocatorTest, UnknownDistances) {
  between("JN48AA", "FN20AA");  // about 6000 km
  // Equality also shows that unknownDistance is an ordinary number, as NaN would equal nothing.
  EXPECT_EQ(distanceKm(locatorA, locatorB), unknownDistance);
  between("      ", "JN48AA");  // 0/0 against 48 N 8 E: cosine about 0.66
  EXPECT_EQ(distanceKm(locatorA, locatorB), unknownDistance);
  between("JN48AA", "ZZ99ZZ");  // beyond the earth
  EXPECT_EQ(distanceKm(locatorA, locatorB), unknownDistance);
  between("JN48AA", "JN48AA");
  // The same square is a known distance of exactly 0, not an unknown one.
  EXPECT_EQ(distanceKm(locatorA, locatorB), 0.0);
}

// Each column is 16 characters wide, so that lines stay aligned whether the figures are known or
// not. Kilometres are rounded (4.632 shows 5), a bearing rounded up to 360 doesn't turn into 0,
// and equal locators show a dash although bearingDegrees gives 0.
TEST_F(LocatorTest, DistanceBearingColumn) {
  struct Case {
    const char *from, *to;
    std::string column;
  } cases[] = {
      {"JN48AA", "JN48BA", "    6 km   90" + deg + "  "},
      {"JN48AB", "JN48AA", "    5 km  180" + deg + "  "},
      {"JN48AA", "JO62QM", "  627 km   35" + deg + "  "},
      {"JN48BA", "JO48AX", " 1218 km  360" + deg + "  "},  // 359.77 degrees rounds up
      {"JN48AA", "JN48AA", "    0 km    -   "},
      {"JN48AA", "FN20AA", "   ?? km   ??" + deg + "  "},
      {"JN48AA", "", "   ?? km   ??" + deg + "  "},
  };
  for (const Case& c : cases) {
    between(c.from, c.to);
    EXPECT_EQ(formatDistanceBearing(locatorA, locatorB), c.column) << c.from << " " << c.to;
  }
}

// The report's distance and bearing, taken at once, are the very numbers
// of the two on their own, known or not.
TEST_F(LocatorTest, DistanceAndBearingAtOnceAreTheSameNumbers) {
  const char* locators[] = {"JN48AA", "JN48BA", "JO62QM", "JO48AX", "FN20AA", "ZZ99ZZ", "      ", "", "jn48ab"};
  for (const char* from : locators) {
    for (const char* to : locators) {
      between(from, to);
      const DistanceBearing both = distanceAndBearing(locatorA, locatorB);
      // Compared without tolerance over all 81 ordered pairs: a reordered calculation that changes
      // the last bit fails here, and so would a NaN from both sides. The bearing must agree even
      // where the distance is unknown.
      EXPECT_EQ(both.km, distanceKm(locatorA, locatorB)) << from << " " << to;
      EXPECT_EQ(both.bearing, bearingDegrees(locatorA, locatorB)) << from << " " << to;
    }
  }
}

TEST_F(LocatorTest, BearingOfEqualLocatorsIsDefined) {
  // Two equal points have no direction, so 0.0 is an agreed answer and must not come out as NaN.
  between("JN48AA", "JN48AA");
  EXPECT_EQ(bearingDegrees(locatorA, locatorB), 0.0);
}

}  // namespace
