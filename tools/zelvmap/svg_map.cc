#include "tools/zelvmap/svg_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "tools/zelvmap/element_text.h"
#include "tools/zelvmap/map_style.h"
#include "tools/zelvmap/markup_text.h"
#include "tools/zelvmap/svg_side.h"

namespace {

// Raw pieces, written where the caller has claimed room for all of them.
template <std::size_t N>
char* put(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}
char* put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}
template <std::size_t X, std::size_t Y>
char* putPoint(char* out, const char (&xName)[X], const char (&yName)[Y], const MapPoint& p) {
  out = writeTenths(put(out, xName), p.x);
  out = writeTenths(put(out, yName), p.y);
  *out++ = '"';
  return out;
}
// ` x="12.3" y="45.6"` with the given names: xName is ` x="`, yName `" y="`.
template <std::size_t X, std::size_t Y>
void appendPoint(ElementText& e, const char (&xName)[X], const char (&yName)[Y], const MapPoint& p) {
  e.advance(putPoint(e.claim(X + Y + 2 * kNumberSpace), xName, yName, p));
}
// A callsign as XML: one that needs no escaping (plain) by its nine bytes
// moved at once, as many of them kept as the callsign has; any other (rare)
// escaped, at most six bytes a character.
char* putCallsign(char* out, const MapStation& s, bool plain) {
  if (!plain) return put(out, std::string_view(xmlText(s.callsign())));
  std::memcpy(out, s.key().data(), RecordText<9>::capacity);
  return out + s.callsignLength;
}

// Room for any element but its one text of the language file: the
// pieces, four coordinates and two escaped callsigns.
constexpr std::size_t kElementRoom = 384;

// A text of the language file as the element writers put it: moved as 32
// bytes at once into the element's room when it has no more (most have some
// 20); a longer one goes through the ElementText, and the rest of the
// element into room claimed anew.
class PieceText {
 public:
  explicit PieceText(std::string text) : text_(std::move(text)) {
    if (text_.size() <= sizeof padded_) std::memcpy(padded_, text_.data(), text_.size());
  }
  char* putAt(ElementText& e, char* out) const {
    if (text_.size() > sizeof padded_) {
      e.advance(out);
      e << text_;
      return e.claim(kElementRoom);
    }
    std::memcpy(out, padded_, sizeof padded_);
    return out + text_.size();
  }

 private:
  std::string text_;
  char padded_[32] = {};
};

// Whether each station's callsign needs escaping, found once: a callsign
// stands in the map up to some ten times.
std::vector<bool> plainCallsigns(const Network& network) {
  std::vector<bool> plain(network.stations.size());
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = plainXmlText(network.stations[i].callsign());
  return plain;
}

// Hands what the elements collected to the document now and then, so that
// it can go out in pieces.
void spillSometimes(ElementText& e, DocumentOut& doc) {
  if (e.pending() < 1024) return;
  e.flush();
  doc.spill();
}

void appendLinks(const MapScene& scene, const std::vector<bool>& plain, DocumentOut& doc) {
  std::string& out = doc.text;
  const Network& network = scene.network;
  // "baud, in operation" and so on, escaped once.
  std::vector<PieceText> stateTexts;
  for (int s = 0; s < kStateClasses; ++s) stateTexts.emplace_back(xmlText(scene.labels.baud + ", " + scene.labels.state[s]));
  out += "<g id=\"links\">\n";
  ElementText e(out);
  // The state of the last link's status and mode: links share a few.
  int lastStatus = -1, lastMode = -1, state = 0;
  for (const MapLink& link : network.links) {
    if (!bothLocated(network, link)) continue;
    const LinkRecord& record = linkRecordOf(link);
    if (record.linkStatus != lastStatus || record.linkMode != lastMode) {
      lastStatus = record.linkStatus, lastMode = record.linkMode;
      state = linkStateClass(record.linkStatus, record.linkMode);
    }
    const int baud = baudClass(record.linkValue);
    const PieceText& stateText = stateTexts[static_cast<std::size_t>(state)];
    char* o = e.claim(kElementRoom);
    o = put(o, "<line class=\"s");
    *o++ = static_cast<char>('0' + state);
    o = put(o, " b");
    *o++ = static_cast<char>('0' + baud);
    *o++ = '"';
    o = putPoint(o, " x1=\"", "\" y1=\"", scene.place[link.from]);
    o = putPoint(o, " x2=\"", "\" y2=\"", scene.place[link.to]);
    o = putCallsign(put(o, "><title>"), network.stations[link.from], plain[link.from]);
    o = putCallsign(put(o, " - "), network.stations[link.to], plain[link.to]);
    o = writeInteger(put(o, ", "), record.linkValue);
    *o++ = ' ';
    o = put(stateText.putAt(e, o), "</title></line>\n");
    e.advance(o);
    spillSometimes(e, doc);
  }
  e << "</g>\n";
}

void appendStations(const MapScene& scene, const std::vector<bool>& plain, DocumentOut& doc) {
  std::string& out = doc.text;
  const Network& network = scene.network;
  std::vector<PieceText> kindTexts;
  for (int k = 0; k < kKindClasses; ++k) kindTexts.emplace_back(xmlText(scene.labels.kind[k]));
  ElementText e(out);
  e << "<g id=\"stations\">\n";
  for (std::size_t i = 0; i < network.stations.size(); ++i) {
    if (!scene.drawn(i)) continue;
    const MapStation& s = network.stations[i];
    const int kind = kindClass(s.stationKind);
    const PieceText& kindText = kindTexts[static_cast<std::size_t>(kind)];
    char* o = e.claim(kElementRoom);
    o = writeInteger(put(o, "<use id=\"s"), static_cast<std::int64_t>(i));
    o = put(o, "\" href=\"#k");
    *o++ = static_cast<char>('0' + kind);
    *o++ = '"';
    o = putPoint(o, " x=\"", "\" y=\"", scene.place[i]);
    o = putCallsign(put(o, "><title>"), s, plain[i]);
    o = put(kindText.putAt(e, put(o, ", ")), ", ");
    // A drawn station's locator is usable: six letters and digits.
    std::memcpy(o, s.locator().data(), 6);
    o = put(o + 6, "</title></use>\n");
    e.advance(o);
    spillSometimes(e, doc);
  }
  e << "</g>\n<g id=\"labels\">\n";
  for (const StationLabel& label : scene.label) {
    char* o = putPoint(put(e.claim(kElementRoom), "<text"), " x=\"", "\" y=\"", label.baseline);
    o = putCallsign(put(o, ">"), network.stations[label.station], plain[label.station]);
    e.advance(put(o, "</text>\n"));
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

std::string databaseDate(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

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
  const std::vector<bool> plain = plainCallsigns(scene.network);
  appendLinks(scene, plain, doc);
  appendRoute(scene, out);
  appendStations(scene, plain, doc);
  appendScaleBar(scene, out);
  appendNorthMark(scene, out);
  out += side;
  out += "</svg>\n";
}
