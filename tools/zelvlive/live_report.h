// The findings of a live check as the sysop's console report and as one
// JSON document (the document is described in docs/json.md and by
// zelvlive.schema.json).
//
// The text report: a title line, the sources read, then one block per
// finding (stale links, missing links, unknown stations, status wrong,
// corrupt entries, confirmed links), each with its lines or "  none", and
// a summary; lines end in a line feed, texts are code page 437 (shown as
// UTF-8 on a UTF-8 terminal by the output layer). Pure; cannot fail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/zelvlive/live_check.h"
#include "tools/zelvlive/source_file.h"

struct SourceNote {
  std::string name;  // "nr_neigh", "nr_nodes", "mheard", "routes"
  std::string path;  // empty for a listing not given
  SourceState state = SourceState::missing;
  std::size_t entries = 0;
};

struct LiveReport {
  CheckSettings settings;
  std::vector<SourceNote> sources;
  LiveFindings findings;
};

std::string liveReportText(const LiveReport& report);
std::string liveReportJson(const LiveReport& report);
