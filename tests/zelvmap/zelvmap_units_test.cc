// The arithmetic and parsing of zelvmap: locator shapes, the projection,
// label placement, number text and the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "tools/zelvmap/label_placement.h"
#include "tools/zelvmap/network.h"
#include "tools/zelvmap/map_options.h"
#include "tools/zelvmap/markup_text.h"
#include "tools/zelvmap/projection.h"

namespace {

// Both ends of each range are in the table, AA00AA and RR99XX, and lower case counts like upper
// case. Five or seven characters, blanks and the empty string are refused.
TEST(LocatorShape, OnlySixCharactersInTheMaidenheadRangesArePlaced) {
  struct Case {
    const char* locator;
    bool usable;
  } cases[] = {
      {"JN58SE", true},  {"jn58se", true},  {"AA00AA", true},  {"RR99XX", true},  {"rr99xx", true},
      {"SN58SE", false},  // field letter beyond R
      {"JS58SE", false},  {"JN5ASE", false}, {"JN58YE", false},  // subsquare letter beyond X
      {"JN58SY", false},  {"JN58S", false},  {"      ", false}, {"", false},      {"JN58SE1", false},
      {"J N58S", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isUsableLocator(c.locator), c.usable) << '"' << c.locator << '"';
}

TEST(Projection, IsConformalAndFitsThePointsIntoTheBox) {
  // Longitude comes first, latitude second. The third point lies inside the other two, so they
  // alone set the extremes.
  std::vector<Coordinates> points{{8.0, 47.0}, {14.0, 50.0}, {11.0, 48.5}};
  // Left 100, top 50, width 800 and height 600 put the far edges at 900 and 650 and the centre at
  // 500, 350, the numbers checked below.
  MapProjection p(points, 100, 50, 800, 600);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Coordinates& c : points) {
    MapPoint m = p.project(c);
    minX = std::min(minX, m.x), maxX = std::max(maxX, m.x), minY = std::min(minY, m.y), maxY = std::max(maxY, m.y);
  }
  EXPECT_GE(minX, 100 - 1e-9);
  EXPECT_LE(maxX, 900 + 1e-9);
  EXPECT_GE(minY, 50 - 1e-9);
  EXPECT_LE(maxY, 650 + 1e-9);
  // One side fills the box, and the box is centred on the points.
  EXPECT_TRUE(std::fabs(maxX - minX - 800) < 1e-6 || std::fabs(maxY - minY - 600) < 1e-6);
  EXPECT_NEAR((minX + maxX) / 2, 500, 1e-6);
  EXPECT_NEAR((minY + maxY) / 2, 350, 1e-6);
  // North is up; and a small step east and the same ground distance north
  // (scaled by the cosine of the latitude) give the same length on the map.
  EXPECT_LT(p.project({11, 49}).y, p.project({11, 48}).y);
  const double lat = 48.5, d = 0.001;
  MapPoint o = p.project({11, lat});
  double east = p.project({11 + d, lat}).x - o.x;
  // A degree of longitude at 48.5 degrees covers only about 0.66 of the ground a degree of
  // latitude does, so the step north is shortened by the cosine. Map y grows downwards, hence o.y
  // minus the northern point.
  double north = o.y - p.project({11, lat + d * std::cos(lat * M_PI / 180)}).y;
  EXPECT_NEAR(east / north, 1.0, 1e-4);
  // The scale bar's kilometres: 1 degree of longitude at 48.5 degrees.
  double unitsPerDegree = p.project({12, 48.5}).x - p.project({11, 48.5}).x;
  // On a sphere of radius 6370 km a degree is about 111.2 km, times cos 48.5 about 73.7 km.
  // kilometresPerUnit takes no latitude while the scale of the map varies with it, so the check is
  // made at the middle of the points' 47 to 50 degrees.
  EXPECT_NEAR(unitsPerDegree * p.kilometresPerUnit(), 6370 * M_PI / 180 * std::cos(48.5 * M_PI / 180), 1e-6);
}

TEST(Projection, OnePointOrNoneStillGivesAFiniteMap) {
  // A single point has no extent to divide the box by; it must still land in the centre, 400, 300.
  MapProjection single({{11.5, 48.2}}, 0, 0, 800, 600);
  EXPECT_NEAR(single.project({11.5, 48.2}).x, 400, 1e-6);
  EXPECT_NEAR(single.project({11.5, 48.2}).y, 300, 1e-6);
  MapProjection none({}, 0, 0, 800, 600);
  EXPECT_TRUE(std::isfinite(none.kilometresPerUnit()));
}

TEST(LabelPlacement, LabelsNeverOverlapEachOtherOrForeignSymbolsAndCrowdedOnesAreDropped) {
  std::vector<LabelRequest> requests;
  for (int i = 0; i < 400; ++i)  // a dense cluster and a few loners
    requests.push_back({{200 + (i % 20) * 9.0, 200 + (i / 20) * 9.0}, 6, i % 3});
  // Added last, so that placed.back() below is this request's result.
  requests.push_back({{700, 500}, 6, 0});
  LabelFrame frame{0, 0, 900, 700};
  auto placed = placeLabels(requests, frame);
  ASSERT_EQ(placed.size(), requests.size());
  struct Box {
    double l, t, r, b;
  };
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // Results run parallel to the requests; an empty one is a label that was dropped.
    if (!placed[i]) continue;
    double w = static_cast<double>(requests[i].characters) * kLabelCharacterWidth;
    // A placed label gives its left edge and its text baseline, so the top of the box is
    // kLabelBaseline above y.
    Box box{placed[i]->x, placed[i]->y - kLabelBaseline, placed[i]->x + w, placed[i]->y - kLabelBaseline + kLabelHeight};
    EXPECT_GE(box.l, frame.left);
    EXPECT_LE(box.r, frame.right);
    // The comparisons are strict: boxes that merely touch do not overlap.
    for (const Box& o : boxes) EXPECT_FALSE(box.l < o.r && o.l < box.r && box.t < o.b && o.t < box.b);
    for (std::size_t j = 0; j < requests.size(); ++j) {
      // A label is not tested against its own symbol. The symbols of dropped labels still count,
      // since the loop runs over the requests and not over the placed labels.
      if (j == i) continue;
      const MapPoint& s = requests[j].symbol;
      EXPECT_FALSE(box.l < s.x + kSymbolRadius && s.x - kSymbolRadius < box.r && box.t < s.y + kSymbolRadius &&
                   s.y - kSymbolRadius < box.b);
    }
    boxes.push_back(box);
  }
  EXPECT_TRUE(placed.back().has_value());            // the loner has room
  EXPECT_LT(boxes.size(), requests.size());          // the cluster has not
  EXPECT_GT(boxes.size(), std::size_t{20});          // its rim has
}

TEST(MarkupText, NumbersAndEscapes) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{0, 1, "0.0"},   {-0.04, 1, "0.0"},  {12.25, 1, "12.3"}, {-12.25, 1, "-12.3"}, {0.05, 2, "0.05"},
               {7, 0, "7"},     {11.541667, 6, "11.541667"}, {-179.958333, 6, "-179.958333"}, {NAN, 1, "0"}};
  // Halves round away from zero (12.25 to 12.3, -12.25 to -12.3), a value that rounds to zero
  // loses its minus sign, and NaN gives a bare 0 without decimals.
  for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value;
  // The input is code page 437, where 84 is a-umlaut and F8 the degree sign; the output is UTF-8.
  EXPECT_EQ(xmlText("A<B & \"C\" \x84\xF8"), "A&lt;B &amp; &quot;C&quot; \xC3\xA4\xC2\xB0");
  // XML 1.0 does not allow the control character 01, so U+FFFD takes its place.
  EXPECT_EQ(xmlText(std::string("x\x01y", 3)), "x\xEF\xBF\xBDy");
  // Angle brackets are escaped so that text holding </script> cannot end the script element around
  // the JSON.
  EXPECT_EQ(jsonText("a\"b\\c</script>\r\n\x94"), "\"a\\\"b\\\\c\\u003c/script\\u003e\\u000d\\n\xC3\xB6\"");
}

// The JSON strings: code page 437 or UTF-8 in, escapes at either end of a
// run, and appended after what the document already holds.
TEST(MarkupText, JsonStrings) {
  struct Case {
    // A string_view with its length given carries the leading NUL of the third case, where a plain
    // C string would end.
    std::string_view in;
    const char* cp437;  // jsonText
    const char* utf8;   // jsonEscaped
  } cases[] = {
      {"", "\"\"", "\"\""},
      {"&x>", "\"\\u0026x\\u003e\"", "\"\\u0026x\\u003e\""},
      {std::string_view("\0\x7F\t", 3), "\"\\u0000\\u007f\\u0009\"", "\"\\u0000\\u007f\\u0009\""},
      {"\xC3\xA4\xFF", "\"\xE2\x94\x9C\xC3\xB1\xC2\xA0\"", "\"\xC3\xA4\xFF\""},
      {"km \xF8\r\n", "\"km \xC2\xB0\\u000d\\n\"", "\"km \xF8\\u000d\\n\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonText(c.in), c.cp437) << c.in;
    // jsonEscaped passes bytes from 80 up through unchanged, even a lone FF, while jsonText
    // converts each of them from code page 437.
    EXPECT_EQ(jsonEscaped(c.in), c.utf8) << c.in;
    std::string doc = "[1,";
    appendJsonText(doc, c.in);
    EXPECT_EQ(doc, std::string("[1,") + c.cp437) << c.in;
  }
}

// fixed() rounds by the fraction that truncation leaves; llround is the
// reference, on the halves where the two could part and on random values.
TEST(MarkupText, FixedNumbersRoundAsLlroundDoes) {
  auto reference = [](double value, int decimals) {
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double scaled = value * kPowers[decimals];
    // Up to 9e15, below 2^53, a double still holds every whole number. The limit applies after
    // scaling: 9e15 is written in full with no decimals but gives 0 with one.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) return std::string("0");
    long long units = std::llround(scaled);
    // The sign comes from the rounded units, so -0.05 with no decimals is 0 and not -0.
    std::string sign = units < 0 ? "-" : "";
    std::string digits = std::to_string(units < 0 ? -units : units);
    // Pads so that a digit stands before the point: 0.05 with two decimals is 5 units, padded to
    // 005 and then split into 0.05.
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return sign + digits;
  };
  // 0.49999999999999994 is the largest double below a half; adding 0.5 and truncating would
  // wrongly give 1. The values around 9e15 lie on either side of the limit.
  std::vector<double> values = {0.05, 0.15, 0.25, -0.05, -2.5, 2.5, 0.49999999999999994, 4503599627370495.5,
                                9e15, -9e15, 9.000000000000002e15, 1e300, -INFINITY, 99999999.95, 9999999.95};
  // A fixed seed makes every run test the same values; the unsigned product wraps by definition.
  std::uint64_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    values.push_back((unit - 0.5) * std::pow(10.0, static_cast<double>(i % 12)));
    values.push_back(std::round(unit * 20000) / 20 + (i % 2 ? 0.05 : -0.05));  // near halves of tenths
  }
  for (double v : values)
    for (int decimals : {0, 1, 2, 6, 8}) ASSERT_EQ(fixed(v, decimals), reference(v, decimals)) << v << " " << decimals;
}

TEST(MapOptions, TheCommandLine) {
  // On a refused command line this records the failure and returns default options, so the checks
  // that follow still run.
  auto ok = [](std::vector<std::string> args) {
    auto r = parseMapOptions(args);
    EXPECT_TRUE(std::holds_alternative<MapOptions>(r)) << (args.empty() ? "" : args[0]);
    return std::holds_alternative<MapOptions>(r) ? std::get<MapOptions>(r) : MapOptions{};
  };
  // The first two names after --route are the ends, and those up to the next option are
  // exclusions. Case is kept, and a pair joined by a slash stays one string.
  MapOptions a = ok({"/data", "--html", "--route", "DB0QST", "db0qpa", "DB0QUL", "DB0QAU/DB0QAM", "--language", "g"});
  EXPECT_EQ(a.directory, "/data");
  EXPECT_EQ(a.format, MapFormat::html);
  EXPECT_TRUE(a.route);
  EXPECT_EQ(a.from, "DB0QST");
  EXPECT_EQ(a.to, "db0qpa");
  EXPECT_EQ(a.exclusions, (std::vector<std::string>{"DB0QUL", "DB0QAU/DB0QAM"}));
  EXPECT_EQ(a.language, "g");
  MapOptions b = ok({"--geojson"});
  EXPECT_FALSE(b.directory.has_value());
  EXPECT_EQ(b.format, MapFormat::geojson);
  MapOptions c = ok({"--svg", "--no-grid", "--base", "borders.geojson", "--base", "coast.geojson"});
  EXPECT_FALSE(c.grid);
  EXPECT_EQ(c.base, (std::vector<std::string>{"borders.geojson", "coast.geojson"}));
  EXPECT_TRUE(b.grid);
  // --help and --version need no output format, unlike the empty command line and the lone
  // directory refused below.
  EXPECT_TRUE(ok({"--help"}).help);
  EXPECT_TRUE(ok({"--version"}).version);

  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {}, {"/data"}, {"--svg", "--html"}, {"--svg", "--route", "A"}, {"--geojson", "--route", "A", "B"},
           {"--svg", "--language"}, {"--svg", "--frobnicate"}, {"a", "b", "--svg"}, {"--svg", "--route", "A", "B", "--route", "C", "D"},
           {"--svg", "--base"}, {"--geojson", "--base", "coast.geojson"}}) {
    EXPECT_TRUE(std::holds_alternative<OptionsError>(parseMapOptions(bad))) << bad.size();
  }
}

}  // namespace
