// The locator grid under the map and the labels over it: the names of the
// cells, the grid's lines where the stations' locators put them, and in a
// sparse network every label clear of the link lines, the symbols, the
// other labels and the frame's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/zelvmap/zelvmap_fixture.h"
#include "tools/zelvmap/label_placement.h"
#include "tools/zelvmap/maidenhead_grid.h"

namespace {

TEST(MaidenheadGrid, CellNamesAtEachLevel) {
  struct Case {
    double longitude, latitude;
    const char *field, *square, *subsquare;
  } cases[] = {
      {11.5, 48.1, "JN", "JN58", "JN58sc"},  {-180, -90, "AA", "AA00", "AA00aa"},
      {180, 90, "RR", "RR99", "RR99xx"},     {0, 0, "JJ", "JJ00", "JJ00aa"},
      {-0.01, -0.01, "II", "II99", "II99xx"}, {-74.0, 40.7, "FN", "FN30", "FN30aq"},
      {11.125, 48.0625, "JN", "JN58", "JN58nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gridCellName(c.longitude, c.latitude, GridLevel::field), c.field) << c.longitude << " " << c.latitude;
    EXPECT_EQ(gridCellName(c.longitude, c.latitude, GridLevel::square), c.square) << c.longitude << " " << c.latitude;
    EXPECT_EQ(gridCellName(c.longitude, c.latitude, GridLevel::subsquare), c.subsquare)
        << c.longitude << " " << c.latitude;
  }
}

// The attributes of each element that starts with `open` in a part of a
// document.
struct Element {
  std::string text;
  double number(const std::string& name) const { return std::stod(between(text, " " + name + "=\"", "\"")); }
  std::string attribute(const std::string& name) const { return between(text, " " + name + "=\"", "\""); }
  std::string content() const { return htmlUnescaped(between(text, ">", "<")); }
};
std::vector<Element> elements(const std::string& part, const std::string& open) {
  std::vector<Element> found;
  for (std::size_t at = part.find(open); at != std::string::npos; at = part.find(open, at + 1))
    found.push_back({part.substr(at, part.find('\n', at) - at)});
  return found;
}

std::string station(const std::string& call, const std::string& locator) {
  return call + ",0,9101,0,0,0,144.800,1200,N," + locator + ",Site,Remark";
}
std::string link(const std::string& a, const std::string& b) { return a + "," + b + ",0,0,9011,1200,2,10"; }

// Four stations in the four sub-squares that meet at one corner: the
// corner's lines run midway between them, each name stands in its own
// sub-square, and the coarser levels' lines are not in the frame.
TEST(MaidenheadGrid, TheCornerOfFourSubsquaresLiesMidwayBetweenTheirStations) {
  TempDir dir;
  std::string data = compiledNetwork(dir,
                                     {station("DB0SE", "JN58SE"), station("DB0TE", "JN58TE"),
                                      station("DB0SF", "JN58SF"), station("DB0TF", "JN58TF")},
                                     {link("DB0SE", "DB0TF")});
  ProgramResult r = runZelvmap(data, {"--svg"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<Element> uses = elements(between(r.output, "<g id=\"stations\">", "</g>"), "<use ");
  ASSERT_EQ(uses.size(), 4u);
  double x = 0, y = 0;
  for (const Element& u : uses) x += u.number("x") / 4, y += u.number("y") / 4;
  const std::string grid = between(r.output, "<g id=\"grid\">", "</g>");
  std::vector<Element> lines = elements(grid, "<line class=\"subsquare\"");
  bool vertical = false, horizontal = false;
  for (const Element& l : lines) {
    if (l.number("x1") == l.number("x2") && std::fabs(l.number("x1") - x) < 0.11) vertical = true;
    if (l.number("y1") == l.number("y2") && std::fabs(l.number("y1") - y) < 0.11) horizontal = true;
  }
  EXPECT_TRUE(vertical) << grid;
  EXPECT_TRUE(horizontal) << grid;
  EXPECT_EQ(elements(grid, "<line class=\"field\"").size(), 0u);
  // Each name west or east, south or north of the corner as its letters say.
  std::vector<Element> names = elements(grid, "<text class=\"grid-name\"");
  for (const char* name : {"JN58se", "JN58te", "JN58sf", "JN58tf"}) {
    const Element* found = nullptr;
    for (const Element& n : names)
      if (n.content() == name) found = &n;
    ASSERT_NE(found, nullptr) << name << grid;
    EXPECT_EQ(found->number("x") < x, name[4] == 's') << name;
    EXPECT_EQ(found->number("y") > y, name[5] == 'e') << name;
  }
  // Without the grid, none of it.
  ProgramResult plain = runZelvmap(data, {"--svg", "--no-grid"});
  EXPECT_EQ(between(plain.output, "<g id=\"grid\" data-off=\"1\">", "</g>"), "\n");
}

// A segment meets a box when it has a point inside it (the box shrunk by
// a little, for the rounding of the written numbers).
bool crosses(double x1, double y1, double x2, double y2, double l, double t, double r, double b) {
  for (int k = 0; k <= 400; ++k) {
    const double f = k / 400.0, x = x1 + (x2 - x1) * f, y = y1 + (y2 - y1) * f;
    if (x > l + 0.2 && x < r - 0.2 && y > t + 0.2 && y < b - 0.2) return true;
  }
  return false;
}

// A sparse network of stations around a hub, a route across it: every
// label (callsigns, the hops' baud rates, the grid's names) keeps clear of
// every link line, symbol and other label, and lies inside the frame.
TEST(MapLabels, InASparseNetworkNoLabelIsCrossedOrCoveredOrCut) {
  TempDir dir;
  const std::vector<std::string> calls{"DB0HUB", "DB0AAA", "DB0BBB", "DB0CCC", "DB0DDD", "DB0EEE", "OE1FFF", "F5GGG"};
  const std::vector<std::string> locators{"JN58SE", "JN58AA", "JN68AE", "JN59NA", "JN48XK", "JN57MM", "JN68PX", "JN47AB"};
  std::vector<std::string> stations, links;
  for (std::size_t i = 0; i < calls.size(); ++i) stations.push_back(station(calls[i], locators[i]));
  for (std::size_t i = 1; i < calls.size(); ++i) links.push_back(link(calls[0], calls[i]));
  links.push_back(link("DB0AAA", "DB0EEE"));
  std::string data = compiledNetwork(dir, stations, links);
  ProgramResult r = runZelvmap(data, {"--svg", "--route", "DB0AAA", "OE1FFF"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const Element frame = elements(r.output, "<rect class=\"frame\"").at(0);
  const double fl = frame.number("x"), ft = frame.number("y"), fr = fl + frame.number("width"),
               fb = ft + frame.number("height");
  std::vector<Element> lines = elements(between(r.output, "<g id=\"links\">", "</g>"), "<line ");
  ASSERT_EQ(lines.size(), links.size());
  std::vector<Element> symbols = elements(between(r.output, "<g id=\"stations\">", "</g>"), "<use ");
  struct Box {
    std::string text;
    double l, t, r, b;
  };
  std::vector<Box> boxes;
  for (const std::string group : {"labels", "route", "grid"}) {
    for (const Element& e : elements(between(r.output, "<g id=\"" + group + "\">", "</g>"), "<text")) {
      const double x = e.number("x"), y = e.number("y");
      const double width = static_cast<double>(e.content().size() + (group == std::string("route"))) *
                           kLabelCharacterWidth;
      boxes.push_back({e.content(), x, y - kLabelBaseline, x + width, y - kLabelBaseline + kLabelHeight});
    }
  }
  EXPECT_EQ(elements(between(r.output, "<g id=\"labels\">", "</g>"), "<text").size(), calls.size());
  EXPECT_GE(elements(between(r.output, "<g id=\"route\">", "</g>"), "<text").size(), 1u);
  EXPECT_GE(elements(between(r.output, "<g id=\"grid\">", "</g>"), "<text").size(), 1u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    EXPECT_TRUE(a.l >= fl && a.r <= fr && a.t >= ft && a.b <= fb) << a.text;
    for (const Element& l : lines)
      EXPECT_FALSE(crosses(l.number("x1"), l.number("y1"), l.number("x2"), l.number("y2"), a.l, a.t, a.r, a.b))
          << a.text << " crossed by " << l.text;
    for (const Element& s : symbols) {
      const double sx = s.number("x"), sy = s.number("y");
      EXPECT_FALSE(sx + kSymbolRadius > a.l && sx - kSymbolRadius < a.r && sy + kSymbolRadius > a.t &&
                   sy - kSymbolRadius < a.b)
          << a.text << " covers " << s.text;
    }
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& b = boxes[j];
      EXPECT_FALSE(a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b) << a.text << " overlaps " << b.text;
    }
  }
}

}  // namespace
