/*
 * Writes what stands around the map: heading, scale bar, north mark and side column, and also the
 * symbols and style sheet that map and legend share. The column is built from top to bottom by
 * handing on y, the baseline of the next free row: each section starts at the y it is given, and
 * the final value tells the caller how tall the column became. The class names and symbol ids used
 * in the samples are the same ones the map's elements carry, so the legend shows exactly what the
 * style sheet does to the map.
 */
#include "tools/zelvmap/svg_side.h"

#include <algorithm>
#include <cmath>

#include "tools/zelvmap/live_svg.h"
#include "tools/zelvmap/map_style.h"
#include "tools/zelvmap/markup_text.h"
#include "zelvanor/stations/message_fill.h"

namespace {

// Distance between the baselines of two successive rows.
constexpr double kRow = 15;
// The characters of a report line that fit in the column at the report's
// size (11 px, monospaced).
constexpr std::size_t kReportColumns = 46;

// The text is escaped and converted on its way out, but cls is copied as it is and must be a plain
// class name; null leaves the attribute out.
void appendText(std::string& out, double x, double y, std::string_view cp437, const char* cls = nullptr) {
  out += "<text x=\"";
  appendFixed(out, x, 1);
  out += "\" y=\"";
  appendFixed(out, y, 1);
  out += '"';
  if (cls != nullptr) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  out += '>';
  appendXmlText(out, cp437);
  out += "</text>\n";
}

// A legend's sample of a link line: state class s, baud class b, on the
// row whose text stands at y.
void appendSampleLine(std::string& out, int s, int b, double x, double y) {
  out += "<line class=\"" + linkClasses(s, b) + "\" x1=\"";
  appendFixed(out, x, 1);
  out += "\" y1=\"";
  // Text stands on y, so the line is raised by 3.5 to run through the middle of the letters. It
  // ends at x + 14, four units before the caption at x + 18.
  appendFixed(out, y - 3.5, 1);
  out += "\" x2=\"";
  appendFixed(out, x + 14, 1);
  out += "\" y2=\"";
  appendFixed(out, y - 3.5, 1);
  out += "\"/>\n";
}

// A line cut into pieces of at most kReportColumns characters, each ending
// after a blank where one lies within the piece: the pieces together are
// the line.
std::vector<std::string_view> wrapped(std::string_view line) {
  std::vector<std::string_view> pieces;
  while (line.size() > kReportColumns) {
    std::size_t cut = line.substr(0, kReportColumns).find_last_of(' ');
    // A last blank at index 40 gives a piece of 41 characters, the blank included. Without a
    // blank, or with one only at index 0, the piece is cut at the full 46, which avoids a row
    // holding nothing but a blank. A cut is at least 1, so the loop ends.
    cut = cut == std::string_view::npos || cut == 0 ? kReportColumns : cut + 1;
    pieces.push_back(line.substr(0, cut));
    line.remove_prefix(cut);
  }
  // A cut takes at most 46 characters from a longer line, so something is left here unless the
  // line was empty from the start.
  pieces.push_back(line);
  return pieces;
}

// The lines of a text as zelvanor writes it (CR LF), without the line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A last line without a line end stops here; npos + 1 wraps round to 0, so the removal below
    // would take nothing away and the loop would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

double appendLegend(const MapScene& scene, std::string& out, double x, double y) {
  const MapLabels& l = scene.labels;
  appendText(out, x, y, l.stations, "heading");
  y += kRow;
  for (int k = 0; k < kKindClasses; ++k) {
    out += "<use href=\"#k";
    appendInteger(out, k);
    out += "\" x=\"";
    appendFixed(out, x + 6, 1);
    out += "\" y=\"";
    appendFixed(out, y - 3.5, 1);
    out += "\"/>\n";
    appendText(out, x + 18, y, l.kind[k]);
    y += kRow;
  }
  y += 6;
  appendText(out, x, y, l.links, "heading");
  y += kRow;
  for (int s = 0; s < kStateClasses; ++s) {
    // Every state is shown in baud class 3, so that the samples differ in colour and dashes but
    // not in width.
    appendSampleLine(out, s, 3, x, y);
    appendText(out, x + 18, y, l.state[s]);
    y += kRow;
  }
  y += 6;
  // The reverse of the samples above: state class 5 throughout, so that only the width changes.
  // Baud class 0 has a style but gets no row.
  for (int b = 1; b < kBaudClasses; ++b) {
    appendSampleLine(out, 5, b, x, y);
    appendText(out, x + 18, y, std::string(baudClassText(b)) + " " + l.baud);
    y += kRow;
  }
  return y;
}

}  // namespace

void appendHeading(const MapScene& scene, std::string& out) {
  const MapLabels& l = scene.labels;
  // Copied into a string of its own within the statement, so that the date does not depend on the
  // temporary that fillText returns.
  std::string date = std::string(fillText(l.databaseDate, databaseDate(scene.network.databaseTime)).view());
  // The counts are those of the whole network, so they include stations without a usable locator
  // and links that are not drawn.
  std::string heading = l.title + " - " + date + " - " + std::to_string(scene.network.stations.size()) + " " +
                        l.stations + ", " + std::to_string(scene.network.links.size()) + " " + l.links;
  appendText(out, scene.layout.map.left, 28, heading, "title");
}

void appendScaleBar(const MapScene& scene, std::string& out) {
  bool any = false;
  for (std::size_t i = 0; i < scene.place.size(); ++i) any = any || scene.drawn(i);
  if (!any) return;
  const double kmPerUnit = scene.projection.kilometresPerUnit();
  // The longest of 1, 2, 5 x 10^n km that fits in 160 units.
  double km = std::pow(10.0, std::floor(std::log10(160 * kmPerUnit)));
  // Tried from the largest down: at 0.2 km a unit, 160 units are 32 km and the power of ten is 10
  // km; 50 km would take 250 units, 20 km takes 100 and is chosen.
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * km / kmPerUnit <= 160) {
      km *= step;
      break;
    }
  }
  const double length = km / kmPerUnit;
  const double x = scene.layout.map.left + 14, y = scene.layout.map.bottom - 16;
  // The path goes down 5, along the length and up 5: a bar with a tick at both ends, standing on
  // y.
  out += "<g id=\"scale\"><path class=\"bar\" d=\"M";
  appendFixed(out, x, 1);
  out += ' ';
  appendFixed(out, y - 5, 1);
  out += "v5h";
  appendFixed(out, length, 1);
  out += "v-5\"/>";
  // Below 1 km one decimal is kept, as 0.5 km would otherwise be rounded to a whole number.
  std::string text = fixed(km, km < 1 ? 1 : 0) + " " + scene.labels.scale;
  out += "<text x=\"";
  appendFixed(out, x + length + 6, 1);
  out += "\" y=\"";
  appendFixed(out, y, 1);
  out += "\">";
  out += xmlText(text);
  out += "</text></g>\n";
}

void appendNorthMark(const MapScene& scene, std::string& out) {
  // This point is the tip of the arrow. Its feet lie 22 below and 7 to either side, with a notch
  // between them; the letter is centred under the tip, 12 below the feet.
  const double x = scene.layout.map.right - 24, y = scene.layout.map.top + 14;
  out += "<g id=\"north\"><path class=\"north\" d=\"M";
  appendFixed(out, x, 1);
  out += ' ';
  appendFixed(out, y, 1);
  out += "l7 22l-7 -6l-7 6z\"/><text x=\"";
  appendFixed(out, x, 1);
  out += "\" y=\"";
  appendFixed(out, y + 34, 1);
  out += "\" text-anchor=\"middle\">";
  out += xmlText(scene.labels.north);
  out += "</text></g>\n";
}

double appendSideColumn(const MapScene& scene, std::string& out, bool withRoute) {
  const double x = scene.layout.sideLeft;
  out += "<g id=\"legend\">\n";
  double y = appendLegend(scene, out, x, scene.layout.map.top + 10);
  out += "</g>\n";
  y = appendLiveLegend(scene, out, x, y);
  // The route report is wanted only in a drawing of its own; appendLegendSvg passes false and gets
  // the column without it.
  if (scene.route && withRoute) {
    out += "<g id=\"route-report\">\n";
    y += 10;
    for (std::string_view line : linesOf(scene.route->reportText)) {
      // Empty lines of the report take up no row.
      if (line.empty()) continue;
      // A line too long for the column goes on in the rows below it.
      const char* cls = "report";
      // Only the first piece has the class "report" alone; the later ones add "more", which marks
      // a row as the continuation of the one above.
      for (std::string_view piece : wrapped(line)) {
        appendText(out, x, y, piece, cls);
        cls = "report more";
        y += kRow;
      }
    }
    out += "</g>\n";
  }
  out += "<g id=\"unlocated\">\n";
  bool first = true;
  for (const MapStation& s : scene.network.stations) {
    if (s.located) continue;
    // The heading waits for the first station that needs it, so a network with every station
    // located gets an empty group and no extra height.
    if (first) {
      y += 10;
      appendText(out, x, y, scene.labels.unlocated, "heading");
      y += kRow;
      first = false;
    }
    // The callsign, blanks up to column 11 (one at least), the locator.
    std::string line(s.callsign());
    // A callsign of 6 characters gets max(7, 10) - 6 = 4 blanks, one of 9 gets a single blank;
    // both locators then start in column 11. The style's white-space:pre keeps the run of blanks
    // from collapsing.
    line.append(std::max<std::size_t>(line.size() + 1, 10) - line.size(), ' ');
    line += s.locator();
    appendText(out, x, y, line, "report");
    y += kRow;
  }
  out += "</g>\n";
  return y;
}

void appendSymbolsAndStyle(std::string& out) {
  // The symbols are drawn around (0, 0), so the x and y of a use element place their centre. The
  // rule for .other has to follow .sym: both match k5 with equal weight, and the later one wins.
  out += "<defs>\n"
         "<circle id=\"k0\" r=\"4\" class=\"sym\"/>\n"
         "<path id=\"k1\" d=\"M0 -5L5 0L0 5L-5 0Z\" class=\"sym\"/>\n"
         "<rect id=\"k2\" x=\"-4\" y=\"-4\" width=\"8\" height=\"8\" class=\"sym\"/>\n"
         "<path id=\"k3\" d=\"M0 -5L4.8 3.8H-4.8Z\" class=\"sym\"/>\n"
         "<path id=\"k4\" d=\"M0 -5.5L1.6 -1.6L5.5 0L1.6 1.6L0 5.5L-1.6 1.6L-5.5 0L-1.6 -1.6Z\" class=\"sym\"/>\n"
         "<circle id=\"k5\" r=\"3.5\" class=\"sym other\"/>\n"
         "</defs>\n<style>\n"
         ".frame{fill:#f7f9fb;stroke:#8a99a8}\n"
         ".sym{fill:#203040;stroke:#ffffff;stroke-width:1}\n"
         ".other{fill:#ffffff;stroke:#203040}\n"
         "#links line{fill:none}\n"
         "line{stroke-linecap:round}\n"
         ".s0{stroke:#1a9641}.s1{stroke:#d7191c}.s2{stroke:#f28e2b}.s3{stroke:#7b3294;stroke-dasharray:6 3}\n"
         ".s4{stroke:#2c7bb6;stroke-dasharray:6 3}.s5{stroke:#777777}.s6{stroke:#b0b0b0}\n"
         ".b0{stroke-width:0.8}.b1{stroke-width:1.2}.b2{stroke-width:1.8}.b3{stroke-width:2.6}.b4{stroke-width:4}\n"
         ".hop{stroke:#ffd400;stroke-width:7;stroke-opacity:0.75}\n"
         ".hop-label{font-weight:bold;fill:#6b4e00}\n"
         "#labels text{fill:#203040}\n"
         "#base path{stroke:#a8b4a0;stroke-width:0.8;fill:none;stroke-linejoin:round}\n"
         "#base path.area{fill:#eef1e8;fill-rule:evenodd}\n"
         "#grid line{stroke:#b8c4d0;stroke-width:0.6;fill:none}\n"
         "#grid line.field{stroke:#8a99a8;stroke-width:1.2}\n"
         "#grid line.subsquare{stroke-dasharray:2 2}\n"
         ".grid-name{fill:#8a99a8}\n"
         ".title{font-size:14px;font-weight:bold}\n"
         ".heading{font-weight:bold}\n"
         ".report{white-space:pre}\n"
         ".bar{fill:none;stroke:#203040;stroke-width:1.5}\n"
         ".north{fill:#203040}\n"
         "</style>\n";
}
