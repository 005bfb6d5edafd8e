#include "tools/zelvmap/svg_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/zelvmap/element_text.h"
#include "tools/zelvmap/map_style.h"
#include "tools/zelvmap/markup_text.h"
#include "tools/zelvmap/svg_side.h"

namespace {

// ` x="12.3" y="45.6"` with the given names: xName is ` x="`, yName `" y="`.
void appendPoint(ElementText& e, std::string_view xName, std::string_view yName, const MapPoint& p) {
  (e << xName).fixed(p.x, 1) << yName;
  e.fixed(p.y, 1) << '"';
}

// Hands what the elements collected to the document now and then, so that
// it can go out in pieces.
void spillSometimes(ElementText& e, DocumentOut& doc) {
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
    const LinkRecord& record = linkRecordOf(network, link);
    const int state = linkStateClass(record.linkStatus, record.linkMode);
    e << "<line class=\"s" << static_cast<char>('0' + state) << " b"
      << static_cast<char>('0' + baudClass(record.linkValue)) << '"';
    appendPoint(e, " x1=\"", "\" y1=\"", scene.place[link.from]);
    appendPoint(e, " x2=\"", "\" y2=\"", scene.place[link.to]);
    e << "><title>";
    e.xml(network.stations[link.from].callsign()) << " - ";
    e.xml(network.stations[link.to].callsign()) << ", ";
    e.integer(record.linkValue) << ' ' << stateTexts[static_cast<std::size_t>(state)] << "</title></line>\n";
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
    if (!scene.drawn(i)) continue;
    const MapStation& s = network.stations[i];
    const int kind = kindClass(s.stationKind);
    e << "<use id=\"s";
    e.integer(static_cast<std::int64_t>(i)) << "\" href=\"#k" << static_cast<char>('0' + kind) << '"';
    appendPoint(e, " x=\"", "\" y=\"", scene.place[i]);
    e << "><title>";
    // A drawn station's locator is usable: six letters and digits.
    e.xml(s.callsign()) << ", " << kindTexts[static_cast<std::size_t>(kind)] << ", " << s.locator()
                        << "</title></use>\n";
    spillSometimes(e, doc);
  }
  e << "</g>\n<g id=\"labels\">\n";
  for (const StationLabel& label : scene.label) {
    e << "<text";
    appendPoint(e, " x=\"", "\" y=\"", label.baseline);
    e << '>';
    e.xml(network.stations[label.station].callsign()) << "</text>\n";
    spillSometimes(e, doc);
  }
  e << "</g>\n";
}

void appendRoute(const MapScene& scene, std::string& out) {
  out += "<g id=\"route\">\n";
  if (scene.route) {
    const Network& network = scene.network;
    const std::vector<int>& path = scene.route->path;
    auto stationAt = [&](int number) {
      return number >= 1 && static_cast<std::size_t>(number) < network.stationOfRecord.size()
                 ? network.stationOfRecord[static_cast<std::size_t>(number)]
                 : -1;
    };
    for (std::size_t i = 1; i < path.size(); ++i) {
      int a = stationAt(path[i - 1]), b = stationAt(path[i]);
      if (a < 0 || b < 0 || !scene.drawn(static_cast<std::size_t>(a)) || !scene.drawn(static_cast<std::size_t>(b)))
        continue;
      const MapPoint& p = scene.place[static_cast<std::size_t>(a)];
      const MapPoint& q = scene.place[static_cast<std::size_t>(b)];
      out += "<line class=\"hop\"";
      {
        ElementText e(out);
        appendPoint(e, " x1=\"", "\" y1=\"", p);
        appendPoint(e, " x2=\"", "\" y2=\"", q);
      }
      out += "><title>";
      out += xmlText(std::string(network.stations[static_cast<std::size_t>(a)].callsign()) + " - " +
                     std::string(network.stations[static_cast<std::size_t>(b)].callsign()) + ", ");
      appendInteger(out, scene.route->hopBaud[i - 1]);
      out += ' ';
      out += xmlText(scene.labels.baud);
      out += "</title></line>\n<text class=\"hop-label\"";
      {
        ElementText e(out);
        appendPoint(e, " x=\"", "\" y=\"", MapPoint{(p.x + q.x) / 2, (p.y + q.y) / 2 - 3});
      }
      out += '>';
      appendInteger(out, scene.route->hopBaud[i - 1]);
      out += "</text>\n";
    }
  }
  out += "</g>\n";
}

}  // namespace

void appendSvg(const MapScene& scene, DocumentOut& doc, bool standalone) {
  std::string& out = doc.text;
  std::string side;
  double sideBottom = appendSideColumn(scene, side);
  const double height = std::max(scene.layout.height, std::ceil(sideBottom + 16));
  if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  appendFixed(out, scene.layout.width, 0);
  out += "\" height=\"";
  appendFixed(out, height, 0);
  out += "\" viewBox=\"0 0 ";
  appendFixed(out, scene.layout.width, 0);
  out += ' ';
  appendFixed(out, height, 0);
  out += "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"10\">\n<title>";
  out += xmlText(scene.labels.title);
  out += "</title>\n";
  appendSymbolsAndStyle(out);
  const LabelFrame& f = scene.layout.map;
  out += "<rect class=\"frame\" x=\"";
  appendFixed(out, f.left, 0);
  out += "\" y=\"";
  appendFixed(out, f.top, 0);
  out += "\" width=\"";
  appendFixed(out, f.right - f.left, 0);
  out += "\" height=\"";
  appendFixed(out, f.bottom - f.top, 0);
  out += "\"/>\n";
  appendHeading(scene, out);
  appendLinks(scene, doc);
  appendRoute(scene, out);
  appendStations(scene, doc);
  appendScaleBar(scene, out);
  appendNorthMark(scene, out);
  out += side;
  out += "</svg>\n";
}
