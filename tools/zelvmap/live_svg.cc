/*
 * Writes the live state into the SVG as text appended to the caller's string. The class names in
 * the style block tie the pieces together: network links get lv-c or lv-s, missing links are lines
 * of class lv-m, and the legend's samples use all three. The append functions for style, missing
 * links and legend leave the string untouched while scene.live.on is false. The legend also passes
 * a position through: it takes y and returns the y below its last row, so that the column can go
 * on from there.
 */
#include "tools/zelvmap/live_svg.h"

#include "tools/zelvmap/markup_text.h"

namespace {

constexpr double kRow = 15;
// The unknown stations listed in the column; the rest are counted.
constexpr std::size_t kMostUnknownShown = 40;

void appendText(std::string& out, double x, double y, std::string_view ascii, const char* cls = nullptr) {
  out += "<text x=\"";
  appendFixed(out, x, 1);
  out += "\" y=\"";
  appendFixed(out, y, 1);
  out += '"';
  if (cls != nullptr) out += std::string(" class=\"") + cls + '"';
  out += '>';
  appendXmlText(out, ascii);
  out += "</text>\n";
}

// Leaves the element open after its last attribute, so each caller must close it: the legend ends
// it at once, the missing links put a title inside. cls is written unescaped, so pass fixed class
// names only.
void appendLine(std::string& out, std::string_view cls, const MapPoint& a, const MapPoint& b) {
  out += "<line class=\"";
  out += cls;
  out += "\" x1=\"";
  appendFixed(out, a.x, 1);
  out += "\" y1=\"";
  appendFixed(out, a.y, 1);
  out += "\" x2=\"";
  appendFixed(out, b.x, 1);
  out += "\" y2=\"";
  appendFixed(out, b.y, 1);
  out += '"';
}

bool drawnMissing(const MapScene& scene, const LiveMissing& m) {
  // The sign is tested before the cast, since a negative index turned into std::size_t would
  // become a huge station number.
  return m.from >= 0 && m.to >= 0 && scene.drawn(static_cast<std::size_t>(m.from)) &&
         scene.drawn(static_cast<std::size_t>(m.to));
}

}  // namespace

void appendLiveStyle(const MapScene& scene, std::string& out) {
  if (!scene.live.on) return;
  out += "<style>\n"
         ".lv-c{stroke-dasharray:none}\n"
         ".lv-s{stroke-opacity:0.35;stroke-dasharray:5 4}\n"
         ".lv-m{stroke:#e7298a;stroke-width:1.8;stroke-dasharray:2 4;fill:none}\n"
         "</style>\n";
}

std::string_view liveLinkClass(const MapScene& scene, std::size_t link) {
  const LiveLink* live = scene.live.ofLink(link);
  if (live == nullptr) return {};
  // The leading blank lets the result be joined straight onto an existing class list. Every state
  // but stale gives lv-c.
  return live->state == LiveLinkState::stale ? " lv-s" : " lv-c";
}

void appendLiveMissing(const MapScene& scene, std::string& out) {
  if (!scene.live.on) return;
  out += "<g id=\"live-missing\">\n";
  for (const LiveMissing& m : scene.live.missing) {
    if (!drawnMissing(scene, m)) continue;
    const LiveLink& link = scene.live.state.links[m.entry];
    appendLine(out, "lv-m", scene.place[static_cast<std::size_t>(m.from)], scene.place[static_cast<std::size_t>(m.to)]);
    out += "><title>";
    appendXmlText(out, link.from + " - " + link.to + ", " + liveLinkText(link));
    out += "</title></line>\n";
  }
  out += "</g>\n";
}

double appendLiveLegend(const MapScene& scene, std::string& out, double x, double y) {
  if (!scene.live.on) return y;
  const LiveState& live = scene.live.state;
  out += "<g id=\"live-legend\">\n";
  y += 10;
  appendText(out, x, y, "Live state " + live.ownCall, "heading");
  y += kRow;
  if (!live.checkedAt.empty()) {
    // Characters 0 to 9 are taken as the date and 11 to 15 as hours and minutes; the separator at
    // 10 and the seconds are dropped.
    appendText(out, x, y, "checked " + live.checkedAt.substr(0, 10) + " " + live.checkedAt.substr(11, 5) + " UTC");
    y += kRow;
  }
  static constexpr std::string_view kSamples[] = {"s0 b3 lv-c", "s0 b3 lv-s", "lv-m"};
  static constexpr const char* kWords[] = {"confirmed", "stale", "missing"};
  for (int k = 0; k < 3; ++k) {
    // y is the text's baseline, so the sample is raised by 3.5 to run through the middle of the
    // word. It is 14 units long and the word starts 4 units after it. Samples and words are paired
    // by index.
    appendLine(out, kSamples[k], {x, y - 3.5}, {x + 14, y - 3.5});
    out += "/>\n";
    appendText(out, x + 18, y, kWords[k], "live-state");
    y += kRow;
  }
  if (!live.unknown.empty()) {
    y += 6;
    appendText(out, x, y, "Unknown stations (reachable)", "heading");
    y += kRow;
    for (std::size_t k = 0; k < live.unknown.size(); ++k) {
      // With 43 stations, rows 0 to 39 are written and this one says "and 3 more"; with exactly 40
      // the loop ends before getting here.
      if (k == kMostUnknownShown) {
        appendText(out, x, y, "and " + std::to_string(live.unknown.size() - k) + " more", "report");
        y += kRow;
        break;
      }
      const LiveStation& s = live.unknown[k];
      // The callsign, blanks up to column 11 (one at least), the mnemonic and the route.
      std::string line = s.callsign;
      // A callsign of 6 characters gets 4 blanks, one of 9 or more gets a single blank.
      line.append(std::max<std::size_t>(line.size() + 1, 10) - line.size(), ' ');
      if (s.mnemonic) line += *s.mnemonic + " ";
      if (s.via) line += "via " + *s.via + " ";
      if (s.quality) line += "quality " + std::to_string(*s.quality);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      appendText(out, x, y, line.substr(0, 46), "report unknown-station");
      y += kRow;
    }
  }
  out += "</g>\n";
  return y;
}
