/*
 * Writes the live texts into the page as a JSON object keyed by callsign, with a script that shows
 * the text of the current station. The script looks up its elements as soon as it runs, so the
 * report place, the report's actions and the data must stand before it in the page. After that, a
 * change of data-call triggers show().
 */
#include "tools/zelvmap/live_page.h"

#include "tools/zelvmap/markup_text.h"

namespace {

// The report's actions carry the shown station's callsign; the live texts
// follow it.
constexpr const char* kLiveScript =
    "(function () {\n"
    "  const live = JSON.parse(document.getElementById(\"live-data\").textContent);\n"
    "  const place = document.getElementById(\"report-live\");\n"
    "  const actions = document.getElementById(\"report-actions\");\n"
    "  function show() {\n"
    "    const call = actions.getAttribute(\"data-call\");\n"
    "    const text = call !== null && Object.prototype.hasOwnProperty.call(live, call) ? live[call] : null;\n"
    "    place.textContent = text === null ? \"\" : text;\n"
    "    place.hidden = text === null;\n"
    "  }\n"
    "  new MutationObserver(show).observe(actions, {attributes: true, attributeFilter: [\"data-call\"]});\n"
    "})();\n";

}  // namespace

void appendLiveReportPlace(const MapScene& scene, std::string& out) {
  if (!scene.live.on) return;
  out += "<pre id=\"report-live\" hidden></pre>\n";
}

void appendLivePageScript(const MapScene& scene, std::string& out) {
  if (!scene.live.on) return;
  out += "<script type=\"application/json\" id=\"live-data\">{";
  bool first = true;
  const std::vector<std::string> texts = liveStationTexts(scene.live, scene.network);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    // A station without text gets no key, and the script then hides the place.
    if (text.empty()) continue;
    // The flag follows what has been written, not i: if station 0 has no text, station 1 must
    // still go without a comma.
    if (!first) out += ",\n";
    first = false;
    // The key is the network's own spelling, not the liveCallKey form, since the script compares
    // it with data-call exactly.
    out += jsonText(scene.network.stations[i].callsign());
    out += ':';
    out += jsonText(text);
  }
  out += "}</script>\n<style>\n#report-live{font-family:\"DejaVu Sans Mono\",monospace;font-size:12px;"
         "white-space:pre-wrap;background:#fdf3f8;padding:0.5em;border:1px solid #e7298a}\n</style>\n<script>\n";
  out += kLiveScript;
  out += "</script>\n";
}
