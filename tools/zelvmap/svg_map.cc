/*
 * Writes a prepared scene as SVG text, either as a drawing of its own or as the map and legend of
 * a page. Positions, labels and grid lines come ready from the scene; the code here chooses
 * classes, escapes text and fixes the order of the layers. Links and stations, whose number grows
 * with the network, go through DocumentOut so that they can leave in pieces, while the other
 * layers are appended straight to its string. The side column is built apart, because its height
 * is needed before the root element can be written.
 */
#include "tools/zelvmap/svg_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/zelvmap/element_text.h"
#include "tools/zelvmap/live_svg.h"
#include "tools/zelvmap/map_style.h"
#include "tools/zelvmap/markup_text.h"
#include "tools/zelvmap/svg_side.h"

namespace {

// ` x="12.3" y="45.6"` with the given names: xName is ` x="`, yName `" y="`
// (literals, so that their copies are a few moves).
template <std::size_t X, std::size_t Y>
void appendPoint(ElementText& e, const char (&xName)[X], const char (&yName)[Y], const MapPoint& p) {
  (e << xName).fixed(p.x, 1) << yName;
  // yName has already closed the quote of the x value, so only that of the y value is left to
  // close.
  e.fixed(p.y, 1) << '"';
}

// A station's callsign as XML text.
void putCallsign(ElementText& e, const MapStation& s) {
  // The flag was worked out once when the stations were grouped, so a callsign without markup
  // characters skips the escaping here.
  if (s.plainCallsign) e << s.callsign();
  else e.xml(s.callsign());
}

// Hands what the elements collected to the document now and then, so that
// it can go out in pieces.
void spillSometimes(ElementText& e, DocumentOut& doc) {
  // The flush has to come before the spill: until then the collected text is not in the document,
  // and the spill would leave it behind.
  if (e.pending() < 1024) return;
  e.flush();
  doc.spill();
}

void appendLinks(const MapScene& scene, DocumentOut& doc) {
  const Network& network = scene.network;
  // "baud, in operation" and so on, escaped once.
  std::vector<std::string> stateTexts;
  for (int s = 0; s < kStateClasses; ++s) stateTexts.push_back(xmlText(scene.labels.baud + ", " + scene.labels.state[s]));
  ElementText e(doc.text);
  e << "<g id=\"links\">\n";
  for (const MapLink& link : network.links) {
    if (!bothLocated(network, link)) continue;
    // linkRecordOf returns by value; binding the result to a const reference keeps it alive until
    // the end of this pass of the loop.
    const LinkRecord& record = linkRecordOf(network, link);
    const int state = linkStateClass(record.linkStatus, record.linkMode);
    // The distance from the start of the vector is the link's index, by which the live data is
    // looked up. This works only because the loop binds a reference to the element; a copy would
    // have an unrelated address.
    e << "<line class=\"" << linkClasses(state, baudClass(record.linkValue))
      << liveLinkClass(scene, &link - network.links.data()) << '"';
    appendPoint(e, " x1=\"", "\" y1=\"", scene.place[link.from]);
    appendPoint(e, " x2=\"", "\" y2=\"", scene.place[link.to]);
    e << "><title>";
    putCallsign(e, network.stations[link.from]);
    e << " - ";
    putCallsign(e, network.stations[link.to]);
    e << ", ";
    e.integer(record.linkValue) << ' ' << stateTexts[static_cast<std::size_t>(state)];
    // Only a link with live data gets this addition. It is escaped here, unlike the state text
    // before it, which was escaped when the table was built.
    if (const LiveLink* live = scene.live.ofLink(&link - network.links.data())) (e << ", ").xml(liveLinkText(*live));
    e << "</title></line>\n";
    spillSometimes(e, doc);
  }
  e << "</g>\n";
}

void appendStations(const MapScene& scene, DocumentOut& doc) {
  const Network& network = scene.network;
  std::vector<std::string> kindTexts;
  for (int k = 0; k < kKindClasses; ++k) kindTexts.push_back(xmlText(scene.labels.kind[k]));
  ElementText e(doc.text);
  e << "<g id=\"stations\">\n";
  for (std::size_t i = 0; i < network.stations.size(); ++i) {
    // The id below carries the index in the network, not a running count, so skipped stations
    // leave gaps: with station 1 not drawn, s0 is followed by s2.
    if (!scene.drawn(i)) continue;
    const MapStation& s = network.stations[i];
    const int kind = kindClass(s.stationKind);
    e << "<use id=\"s";
    // One character is enough for the kind only while there are at most ten kinds. The result,
    // such as #k3, must match a symbol id written by appendSymbolsAndStyle.
    e.integer(static_cast<std::int64_t>(i)) << "\" href=\"#k" << static_cast<char>('0' + kind) << '"';
    appendPoint(e, " x=\"", "\" y=\"", scene.place[i]);
    e << "><title>";
    putCallsign(e, s);
    // A drawn station's locator is usable: six letters and digits.
    e << ", " << kindTexts[static_cast<std::size_t>(kind)] << ", " << s.locator()
                        << "</title></use>\n";
    spillSometimes(e, doc);
  }
  // The labels follow in a group of their own after all the symbols, so that no station's symbol
  // is painted over a neighbour's callsign.
  e << "</g>\n<g id=\"labels\">\n";
  for (const StationLabel& label : scene.label) {
    e << "<text";
    appendPoint(e, " x=\"", "\" y=\"", label.baseline);
    e << '>';
    putCallsign(e, network.stations[label.station]);
    e << "</text>\n";
    spillSometimes(e, doc);
  }
  e << "</g>\n";
}

void appendRoute(const MapScene& scene, std::string& out) {
  const Network& network = scene.network;
  ElementText e(out);
  e << "<g id=\"route\">\n";
  // All hop lines come before the first baud label; in a single loop a later hop's broad line
  // could cover the label of an earlier one.
  for (const RouteHop& hop : scene.hops) {
    e << "<line class=\"hop\" data-baud=\"";
    e.integer(hop.baud) << '"';
    appendPoint(e, " x1=\"", "\" y1=\"", scene.place[hop.from]);
    appendPoint(e, " x2=\"", "\" y2=\"", scene.place[hop.to]);
    e << "><title>";
    e.xml(network.stations[hop.from].callsign()) << " - ";
    e.xml(network.stations[hop.to].callsign()) << ", ";
    e.integer(hop.baud) << ' ';
    e.xml(scene.labels.baud) << "</title></line>\n";
  }
  // The baud rates that have room (the others are in the hops' titles).
  for (const RouteHop& hop : scene.hops) {
    if (!hop.label) continue;
    e << "<text class=\"hop-label\"";
    appendPoint(e, " x=\"", "\" y=\"", *hop.label);
    e << '>';
    e.integer(hop.baud) << "</text>\n";
  }
  e << "</g>\n";
}

// The base layer: areas filled, lines stroked.
void appendBase(const MapScene& scene, std::string& out) {
  ElementText e(out);
  e << "<g id=\"base\">\n";
  for (const BasePath& path : scene.base) {
    e << std::string_view(path.area ? "<path class=\"area\" d=\"" : "<path class=\"line\" d=\"");
    for (const std::vector<MapPoint>& part : path.parts) {
      // Each part starts a subpath of its own within the one path: the points (1.5, 2.5) and (3.5,
      // 4.5) of an area give M1.5 2.5L3.5 4.5Z. With the style's evenodd rule, a part lying inside
      // another becomes a hole in it.
      char command = 'M';
      for (const MapPoint& p : part) {
        e << command;
        e.fixed(p.x, 1) << ' ';
        e.fixed(p.y, 1);
        command = 'L';
      }
      if (path.area) e << 'Z';
    }
    e << "\"/>\n";
  }
  e << "</g>\n";
}

// The locator grid: its lines by level, then the names that have room.
void appendGrid(const MapScene& scene, std::string& out) {
  // Indexed by the numeric value of the line's level, so the order here must follow that
  // enumeration. The style sheet selects on these names.
  static constexpr std::string_view kLevelClass[] = {"field", "square", "subsquare"};
  ElementText e(out);
  // Lines and names are written whether the grid is on or not; only the data-off attribute tells
  // the two states apart.
  e << std::string_view(scene.grid ? "<g id=\"grid\">\n" : "<g id=\"grid\" data-off=\"1\">\n");
  for (const GridLine& line : scene.gridLines) {
    e << "<line class=\"" << kLevelClass[static_cast<int>(line.level)] << '"';
    appendPoint(e, " x1=\"", "\" y1=\"", line.from);
    appendPoint(e, " x2=\"", "\" y2=\"", line.to);
    e << "/>\n";
  }
  for (const GridName& name : scene.gridNames) {
    e << "<text class=\"grid-name\"";
    appendPoint(e, " x=\"", "\" y=\"", name.baseline);
    e << '>' << name.name << "</text>\n";
  }
  e << "</g>\n";
}

}  // namespace

void appendSvg(const MapScene& scene, DocumentOut& doc, SvgForm form) {
  // This is the string inside doc, not a copy: text appended here and text that appendLinks and
  // appendStations send through doc must end up in one sequence.
  std::string& out = doc.text;
  const LabelFrame& f = scene.layout.map;
  std::string side;
  if (form == SvgForm::file) {
    const double sideBottom = appendSideColumn(scene, side, true);
    // The drawing grows when the column is longer than the layout: a column ending at 700.2 in a
    // layout 600 high gives ceil(716.2) = 717.
    const double height = std::max(scene.layout.height, std::ceil(sideBottom + 16));
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    appendFixed(out, scene.layout.width, 0);
    out += "px\" height=\"";
    appendFixed(out, height, 0);
    out += "px\" viewBox=\"0 0 ";
    appendFixed(out, scene.layout.width, 0);
    out += ' ';
    appendFixed(out, height, 0);
  } else {
    // The page's script keeps the view to the element's shape as it pans
    // and zooms; it starts with the frame.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"map-svg\" width=\"100%\" height=\"100%\" viewBox=\"";
    appendFixed(out, f.left, 0);
    out += ' ';
    appendFixed(out, f.top, 0);
    out += ' ';
    appendFixed(out, f.right - f.left, 0);
    out += ' ';
    appendFixed(out, f.bottom - f.top, 0);
  }
  out += "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"11\">\n<title>";
  out += xmlText(scene.labels.title);
  out += "</title>\n";
  appendSymbolsAndStyle(out);
  appendLiveStyle(scene, out);
  out += "<rect class=\"frame\" x=\"";
  appendFixed(out, f.left, 0);
  out += "\" y=\"";
  appendFixed(out, f.top, 0);
  out += "\" width=\"";
  appendFixed(out, f.right - f.left, 0);
  out += "\" height=\"";
  appendFixed(out, f.bottom - f.top, 0);
  out += "\"/>\n";
  if (form == SvgForm::file) appendHeading(scene, out);
  // SVG paints in document order, so this sequence is the stacking: base and grid at the bottom,
  // the route over the links it follows, and the stations on top, where the broad hop lines cannot
  // hide them.
  appendBase(scene, out);
  appendGrid(scene, out);
  appendLinks(scene, doc);
  appendLiveMissing(scene, out);
  appendRoute(scene, out);
  appendStations(scene, doc);
  if (form == SvgForm::file) {
    appendScaleBar(scene, out);
    appendNorthMark(scene, out);
    out += side;
  }
  out += "</svg>\n";
}

void appendLegendSvg(const MapScene& scene, std::string& out) {
  std::string side;
  // The column keeps the coordinates it has beside the map; the viewBox below moves the view there
  // instead, starting 10 units left of the text. Size and viewBox have the same width and height,
  // so one unit stays one px.
  const double top = scene.layout.map.top, width = scene.layout.width - scene.layout.sideLeft;
  // The column's end is a position in the scene, so the top is taken off to get a height: an end
  // at 425.5 with the top at 40 gives ceil(395.5) = 396.
  const double height = std::ceil(appendSideColumn(scene, side, false) - top + 10);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"legend\" width=\"";
  appendFixed(out, width, 0);
  out += "px\" height=\"";
  appendFixed(out, height, 0);
  out += "px\" viewBox=\"";
  appendFixed(out, scene.layout.sideLeft - 10, 0);
  out += ' ';
  appendFixed(out, top, 0);
  out += ' ';
  appendFixed(out, width, 0);
  out += ' ';
  appendFixed(out, height, 0);
  out += "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"11\">\n";
  out += side;
  out += "</svg>\n";
}
