/*
 * Writes the page from top to bottom: style, map, zoom buttons, panel, then the network as a JSON
 * block and the scripts. The arrays of that block are tied together by position alone, so stations
 * and reports must be written in the same order and with no entry left out. The parts append to
 * one document text, and the long loops spill it as they go. Collecting the exclusion file
 * overwrites the route request held in the session.
 */
#include "tools/zelvmap/html_page.h"

#include <algorithm>

#include "common/cp437.h"
#include "tools/zelvmap/live_page.h"
#include "tools/zelvmap/markup_text.h"
#include "tools/zelvmap/map_database.h"
#include "tools/zelvmap/svg_map.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/message_fill.h"

namespace {

// The entries of Zelvanor.N_V as the engine parses them, in file order: a
// request is filled with them after the form's own exclusions.
std::string exclusionFileSlots(Session& session) {
  // A reference, so the session's own request is changed. The slots are cleared and the count set
  // to 2 so that nothing from an earlier request shows among the entries read below.
  RouteRequest& route = session.conversation.route;
  route.excludedStation.fill(0);
  route.excludedLinkFrom.fill(0);
  route.excludedLinkTo.fill(0);
  route.routeEntryCount = 2;
  readExclusionFile(session);
  std::string out = "[";
  // Entries of the file start at slot 3. A count of 5 gives three triples, from slots 3, 4 and 5;
  // a count still at 2 gives an empty array. The count is capped at kRouteSlots.
  for (int j = 3; j <= std::min<int>(route.routeEntryCount, kRouteSlots); ++j) {
    std::size_t s = static_cast<std::size_t>(j);
    if (j > 3) out += ',';
    out += '[';
    appendInteger(out, route.excludedStation[s]);
    out += ',';
    appendInteger(out, route.excludedLinkFrom[s]);
    out += ',';
    appendInteger(out, route.excludedLinkTo[s]);
    out += ']';
  }
  return out + "]";
}

void appendLinkTable(StationDatabase& db, DocumentOut& doc) {
  std::string& out = doc.text;
  out += '[';
  LinkRecord l;
  // Links are numbered from 1, and reading stops at the first that fails. The array is flat with
  // five numbers per link, so link k starts at index 5 * (k - 1), link 3 at index 10.
  for (int k = 1; k <= db.linkCount && db.readLink(k, l); ++k) {
    if (k > 1) out += ',';
    for (std::int64_t v : {std::int64_t{l.fromStation}, std::int64_t{l.toStation}, std::int64_t{l.linkKind},
                           std::int64_t{l.linkCost}, std::int64_t{l.linkValue}}) {
      appendInteger(out, v);
      out += ',';
    }
    // Drops the comma after the fifth number. This must come before spill, which may write the
    // text out and leave nothing to take back.
    out.pop_back();
    doc.spill();
  }
  out += ']';
}

std::string labelsJson(const MapScene& scene) {
  const MapLabels& l = scene.labels;
  std::string out = "{";
  auto field = [&](std::string_view name, std::string_view cp437) {
    // A size above 1 means that a field already follows the opening brace.
    if (out.size() > 1) out += ',';
    out += jsonEscaped(name) + ":" + jsonText(cp437);
  };
  field("baud", l.baud);
  field("noRoute", l.noRoute);
  field("notFound", l.notFound);
  field("routeHeader", l.routeHeader);
  field("excluded", l.excluded);
  field("noReport", "No report: the station has no line in Zelvanor.STN.");
  return out + "}";
}

void appendData(const MapScene& scene, DocumentOut& doc) {
  std::string& out = doc.text;
  const Network& network = scene.network;
  // Counts records, not stations: one station can have several.
  out += "{\"stationCount\":";
  appendInteger(out, network.recordCount);
  out += ",\n\"find\":{";
  bool first = true;
  for (const MapStation& s : network.stations) {
    // Only stations with a key of nine characters and a number other than 0 can be looked up by
    // key. The others still have their place in the stations array.
    if (s.key().size() != 9 || s.number == 0) continue;
    if (!first) out += ',';
    first = false;
    appendJsonText(out, s.key());
    out += ':';
    appendInteger(out, s.number);
    doc.spill();
  }
  out += "},\n\"station\":[";
  // Slot 0 is skipped since records count from 1, so the station of record n is at index n - 1 of
  // the written array.
  for (std::size_t n = 1; n < network.stationOfRecord.size(); ++n) {
    if (n > 1) out += ',';
    appendInteger(out, network.stationOfRecord[n]);
    doc.spill();
  }
  out += "],\n\"stations\":[";
  for (std::size_t i = 0; i < network.stations.size(); ++i) {
    if (i > 0) out += ",\n";
    out += '[';
    appendJsonText(out, network.stations[i].callsign());
    // A station that is not drawn has the callsign alone, so an entry has either one element or
    // three.
    if (scene.drawn(i)) {
      out += ',';
      appendFixed(out, scene.place[i].x, 1);
      out += ',';
      appendFixed(out, scene.place[i].y, 1);
    }
    out += ']';
    doc.spill();
  }
  // What the page's script needs to lay out the map at any zoom: the
  // projection (units per radian, the map's place of Mercator's origin)
  // and the order in which the labels are placed.
  const MapPoint origin = scene.projection.origin();
  out += "],\n\"projection\":[";
  appendFixed(out, scene.projection.scale(), 6);
  out += ',';
  appendFixed(out, origin.x, 6);
  out += ',';
  appendFixed(out, origin.y, 6);
  out += "],\n\"labelOrder\":[";
  std::vector<std::uint32_t> order;
  for (std::size_t i = 0; i < network.stations.size(); ++i)
    if (scene.drawn(i)) order.push_back(static_cast<std::uint32_t>(i));
  // Stations with more links come first. The stable sort keeps station order among equals, which
  // makes the output repeatable: link counts 2, 5, 2 give the order 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return network.stations[a].linkCount > network.stations[b].linkCount;
  });
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) out += ',';
    appendInteger(out, order[k]);
    doc.spill();
  }
  out += "],\n\"links\":";
  appendLinkTable(network.session->database, doc);
  out += ",\n\"exclusionFile\":";
  out += exclusionFileSlots(*network.session);
  out += ",\n\"labels\":";
  out += labelsJson(scene);
  out += ",\n\"reports\":[";
  // One object serves all stations. An empty report becomes null rather than being skipped, to
  // keep index i the same as in the stations array.
  StationReports reports(network);
  for (std::size_t i = 0; i < network.stations.size(); ++i) {
    if (i > 0) out += ",\n";
    std::string_view report = reports.reportOf(network.stations[i]);
    if (report.empty()) out += "null";
    else appendJsonText(out, report);
    doc.spill();
  }
  out += "]}";
}

void appendForm(const MapScene& scene, std::string& out) {
  const MapLabels& l = scene.labels;
  std::string from, to, exclusions;
  if (scene.route) {
    from = scene.route->from;
    to = scene.route->to;
    // Joined with single spaces, the form the placeholder shows: AB and C/D become "AB C/D".
    for (const std::string& e : scene.route->exclusions) exclusions += (exclusions.empty() ? "" : " ") + e;
  }
  out += "<form id=\"route-form\" autocomplete=\"off\">\n<label>" + xmlText(l.start) +
         " <input id=\"route-from\" name=\"from\" value=\"" + xmlText(from) + "\"></label>\n<label>" +
         xmlText(l.destination) + " <input id=\"route-to\" name=\"to\" value=\"" + xmlText(to) +
         "\"></label>\n<label>" + xmlText(l.excluded) +
         " <input id=\"route-exclude\" name=\"exclude\" placeholder=\"CALL CALL1/CALL2\" value=\"" +
         xmlText(exclusions) + "\"></label>\n<button type=\"submit\">" + xmlText(l.findRoute) +
         "</button>\n</form>\n";
  // The route of --route, as the engine found it.
  out += "<div id=\"route-result\"";
  if (scene.route) {
    const Network& network = scene.network;
    std::string hops;
    // The path holds record numbers, so each goes through stationOfRecord to find its station and
    // callsign.
    for (int n : scene.route->path) {
      if (!hops.empty()) hops += ' ';
      int s = network.stationOfRecord[static_cast<std::size_t>(n)];
      hops += network.stations[static_cast<std::size_t>(s)].callsign();
    }
    out += " data-status=\"";
    // An empty path means that a route was asked for and none was found; with no request at all
    // the attribute is absent.
    out += scene.route->path.empty() ? "none" : "route";
    // The report's lines end in LF in the page (a CR is no XML text).
    std::string report;
    for (char c : scene.route->reportText)
      if (c != '\r') report += c;
    out += "\" data-hops=\"" + xmlText(hops) + "\"><pre>" + xmlText(report) + "</pre>";
  } else {
    out += '>';
  }
  out += "</div>\n";
}

}  // namespace

void appendHtmlPage(const MapScene& scene, DocumentOut& doc) {
  std::string& out = doc.text;
  out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  // The joined text is escaped as a whole, so a & or < in a label cannot break the markup.
  out += xmlText(scene.labels.title + " - " +
                 std::string(fillText(scene.labels.databaseDate, databaseDate(scene.network.databaseTime)).view()));
  out += "</title>\n<style>\n";
  out += kPageStyle;
  out += "</style>\n</head>\n<body>\n<div id=\"map\">\n";
  appendSvg(scene, doc, SvgForm::page);
  out += "<div id=\"zoom\"><button type=\"button\" id=\"zoom-in\" title=\"+\">+</button>"
         "<button type=\"button\" id=\"zoom-out\" title=\"-\">\xE2\x88\x92</button>"
         "<button type=\"button\" id=\"zoom-reset\" title=\"1:1\">\xE2\x8C\x82</button></div>\n";
  out += "</div>\n<div id=\"panel\">\n<h1>";
  out += xmlText(scene.labels.title + " - " +
                 std::string(fillText(scene.labels.databaseDate, databaseDate(scene.network.databaseTime)).view()));
  out += "</h1>\n";
  appendForm(scene, out);
  out += "<p class=\"hint\">" + xmlText(scene.labels.clickHint) + "</p>\n";
  out += "<h2 id=\"report-call\"></h2>\n<div id=\"report-actions\" hidden><button type=\"button\" "
         "id=\"use-start\">" +
         xmlText(scene.labels.start) + "</button> <button type=\"button\" id=\"use-destination\">" +
         xmlText(scene.labels.destination) + "</button></div>\n<pre id=\"report\"></pre>\n";
  appendLiveReportPlace(scene, out);
  appendLegendSvg(scene, out);
  out += "</div>\n";
  // A browser keeps a script of this type as plain data and does not run it. It has to stand ahead
  // of the page script, which runs as soon as it is parsed and finds only the elements before it.
  out += "<script type=\"application/json\" id=\"network-data\">";
  appendData(scene, doc);
  out += "</script>\n<script>\n";
  out += kPageScript;
  out += "</script>\n";
  // Placed after the page script, so that it runs second.
  appendLivePageScript(scene, out);
  out += "</body>\n</html>\n";
}
