// The page: one self-contained HTML document (no external file, no
// network) with the SVG map inline, filling the window beside a panel (below
// it on a narrow screen). Its script pans and zooms the map (wheel, drag,
// pinch, the + - and reset buttons), keeps symbols, lines and texts at
// their size on screen, draws the locator grid for what is in view and
// places the labels anew for each view. The panel shows a station's report
// (zelvanor's own text, computed here for every station) when its symbol is
// clicked, and a form for start, destination and exclusions whose script
// runs zelvanor's route search over the link table carried in the page, the
// exclusion file Zelvanor.N_V included as it stood when the page was made.
// A URL fragment "#from=A&to=B&exclude=C D/E" or "#station=A" fills the
// form or opens a report when the page loads. Costs the station reports
// (StationReports, map_database.h) and some 30 bytes per link; cannot fail.
#pragma once

#include <string>

#include "tools/zelvmap/document_out.h"
#include "tools/zelvmap/map_scene.h"

void appendHtmlPage(const MapScene& scene, DocumentOut& doc);

// The embedded script and style sheet (page.js, page.css).
extern const char* const kPageScript;
extern const char* const kPageStyle;
