// The page's part of the live state: a place beside the station report for
// the live entries that name the clicked station, their texts by callsign
// as JSON, and the small script that fills the place when the report
// changes. Nothing at all without a live document, so that such a page
// keeps its bytes. Cannot fail.
#pragma once

#include <string>

#include "tools/zelvmap/map_scene.h"

// <pre id="report-live">, hidden until a station with live entries is shown.
void appendLiveReportPlace(const MapScene& scene, std::string& out);
// The texts and the script, after the page's own script.
void appendLivePageScript(const MapScene& scene, std::string& out);
