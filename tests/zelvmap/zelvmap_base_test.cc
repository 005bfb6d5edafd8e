// The base layer under the map: a GeoJSON of areas and lines projected as
// the stations are and clipped to the frame, drawn before the grid, the
// links and the stations; a file that cannot be used is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zelvmap/zelvmap_fixture.h"
#include "tools/zelvmap/base_layer.h"

namespace {

struct Point {
  double x, y;
};

double attribute(const std::string& element, const std::string& name) {
  return std::stod(between(element, " " + name + "=\"", "\""));
}

// The points of each path of the base layer, with its class.
struct Path {
  std::string cls;
  std::vector<Point> points;
};
std::vector<Path> basePaths(const std::string& svg) {
  std::vector<Path> paths;
  const std::string base = between(svg, "<g id=\"base\">", "</g>");
  for (std::size_t at = base.find("<path "); at != std::string::npos; at = base.find("<path ", at + 1)) {
    const std::string element = base.substr(at, base.find("/>", at) - at);
    Path path{between(element, "class=\"", "\""), {}};
    std::string d = between(element, " d=\"", "\"");
    for (char& c : d)
      if (c == 'M' || c == 'L' || c == 'Z') c = ' ';
    std::stringstream in(d);
    Point p{};
    while (in >> p.x >> p.y) path.points.push_back(p);
    paths.push_back(path);
  }
  return paths;
}

bool near(const Point& a, const Point& b) { return std::fabs(a.x - b.x) < 0.15 && std::fabs(a.y - b.y) < 0.15; }

TEST(BaseLayer, AreasAndLinesAreProjectedAsTheStationsAreAndClippedToTheFrame) {
  TempDir dir;
  std::string data = compiledNetwork(dir,
                                     {"DB0AAA,0,9101,0,0,0,144.800,1200,N,JN58SE,Site,Remark",
                                      "DB0BBB,0,9101,0,0,0,144.800,1200,N,JN58UG,Site,Remark"},
                                     {"DB0AAA,DB0BBB,0,0,9011,1200,2,10"});
  ProgramResult r = runZelvmap(data, {"--svg", "--base", sourcePath("tests/zelvmap/fixtures/base.geojson")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::string& svg = r.output;
  // Base, grid, links, stations: in that order.
  const std::size_t base = svg.find("<g id=\"base\">"), grid = svg.find("<g id=\"grid\">"),
                    links = svg.find("<g id=\"links\">"), stations = svg.find("<g id=\"stations\">");
  ASSERT_NE(base, std::string::npos);
  EXPECT_LT(base, grid);
  EXPECT_LT(grid, links);
  EXPECT_LT(links, stations);

  const std::string frameElement = svg.substr(svg.find("<rect class=\"frame\""), 120);
  const double left = attribute(frameElement, "x"), top = attribute(frameElement, "y");
  const double right = left + attribute(frameElement, "width"), bottom = top + attribute(frameElement, "height");
  std::vector<Point> symbols;
  const std::string group = between(svg, "<g id=\"stations\">", "</g>");
  for (std::size_t at = group.find("<use "); at != std::string::npos; at = group.find("<use ", at + 1))
    symbols.push_back({attribute(group.substr(at, 200), "x"), attribute(group.substr(at, 200), "y")});
  ASSERT_EQ(symbols.size(), 2u);

  std::vector<Path> paths = basePaths(svg);
  ASSERT_EQ(paths.size(), 3u);  // the town is not drawn
  for (const Path& p : paths)
    for (const Point& q : p.points)
      EXPECT_TRUE(q.x >= left - 0.05 && q.x <= right + 0.05 && q.y >= top - 0.05 && q.y <= bottom + 0.05)
          << p.cls << " " << q.x << "," << q.y;
  // The small country: its corners where the stations stand, all five.
  EXPECT_EQ(paths[0].cls, "area");
  ASSERT_EQ(paths[0].points.size(), 5u);
  for (const Point& s : symbols) {
    bool found = false;
    for (const Point& q : paths[0].points) found = found || near(q, s);
    EXPECT_TRUE(found) << s.x << "," << s.y;
  }
  // The large one: clipped to the frame, its corners the frame's.
  EXPECT_EQ(paths[1].cls, "area");
  for (const Point& corner : {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}}) {
    bool found = false;
    for (const Point& q : paths[1].points) found = found || near(q, corner);
    EXPECT_TRUE(found) << corner.x << "," << corner.y;
  }
  // The coast: from edge to edge through the first station.
  EXPECT_EQ(paths[2].cls, "line");
  ASSERT_EQ(paths[2].points.size(), 2u);
  EXPECT_TRUE(near(paths[2].points[0], {left, symbols[0].y}));
  EXPECT_TRUE(near(paths[2].points[1], {right, symbols[0].y}));
}

TEST(BaseLayer, AFileThatIsNotAUsableGeoJsonIsRefusedWithItsReason) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"truncated.geojson", "{\"type\": \"LineString\", \"coordinates\": [[0, 1], [2", "not JSON"},
      {"deep.geojson", std::string(100000, '['), "nested too deeply"},
      {"words.geojson", "{\"type\": \"LineString\", \"coordinates\": [[0, \"north\"]]}", "not positions"},
      {"empty.geojson", "", "not JSON"},
  };
  for (const Case& c : cases) {
    dir.write(c.name, c.text);
    ProgramResult r = runZelvmap(data, {"--svg", "--base", dir.file(c.name)});
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.output, "") << c.name;
    EXPECT_NE(r.errors.find("zelvmap: " + dir.file(c.name) + ": "), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(c.reason), std::string::npos) << c.name << ": " << r.errors;
  }
  ProgramResult missing = runZelvmap(data, {"--svg", "--base", dir.file("none.geojson")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("No such file"), std::string::npos) << missing.errors;
  // Nothing to draw is no error: the map without a base.
  dir.write("points.geojson", "{\"type\": \"Point\", \"coordinates\": [11, 48]}");
  ProgramResult points = runZelvmap(data, {"--svg", "--base", dir.file("points.geojson")});
  EXPECT_EQ(points.exitCode, 0) << points.errors;
  EXPECT_EQ(between(points.output, "<g id=\"base\">", "</g>"), "\n");
}

}  // namespace
