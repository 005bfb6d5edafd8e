/*
 * Builds the console report as one string, a block per kind of finding. block prints the heading
 * and either "  none" or one line per item, and the line functions lay out their columns with
 * fixed widths. Bytes above 0x7F pass through unchanged, since they are characters in code page
 * 437.
 */
#include "tools/zelvlive/live_report.h"

#include "common/text.h"
#include "tools/zelvlive/report_time.h"
#include "tools/zelvlive/status_words.h"

namespace {

// Callsigns of the database are the sysop's bytes: control characters
// would reach the terminal.
std::string shown(std::string_view text) {
  std::string out(text);
  // The cast matters where char is signed: byte 0x81 would otherwise be -127, count as below 0x20
  // and turn into "?".
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// Ten columns hold the longest normal form, such as "DB0ABC-15" with 9 characters, and leave a
// blank before the next column.
std::string column(std::string_view callsign) { return padRight(shown(callsign), 10); }

// The wording for an absent time holds only if callers pass the time of direct reception, as
// OwnLink and MissingLink do.
std::string heardText(const std::optional<std::int64_t>& seconds) {
  return seconds ? "last heard " + consoleTime(*seconds) : "not heard directly";
}

std::string qualityText(const std::optional<int>& quality) {
  // Three places fit the largest quality, 255, and keep the columns after it in line.
  return quality ? "quality " + padLeft(decimal(*quality), 3) : "not a neighbour";
}

std::string linkLine(const OwnLink& link) {
  return "  " + column(link.to) + padRight(std::string(linkModeWord(link.linkMode, link.linkStatus).text), 14) +
         "cost " + padLeft(decimal(link.linkCost), 3) + "  " + qualityText(link.quality) + "  " +
         heardText(link.lastHeard) + "\n";
}

std::string sourceLine(const SourceNote& s) {
  std::string line = "  " + padRight(s.name, 10);
  switch (s.state) {
    case SourceState::read: return line + shown(s.path) + ": " + decimal(static_cast<std::int64_t>(s.entries)) + " entries\n";
    // A missing source without a path was never asked for; one with a path was looked for and not
    // found.
    case SourceState::missing: return line + (s.path.empty() ? "not given\n" : shown(s.path) + ": does not exist\n");
    default: return line + shown(s.path) + ": not read\n";
  }
}

// Each line function ends its own line with a line feed; nothing is added between items.
template <typename Items, typename Line>
std::string block(const char* heading, const Items& items, Line line) {
  std::string out = std::string(heading) + "\n";
  if (items.empty()) return out + "  none\n";
  for (const auto& item : items) out += line(item);
  return out;
}

std::string count(std::size_t n) { return decimal(static_cast<std::int64_t>(n)); }

}  // namespace

std::string liveReportText(const LiveReport& report) {
  const LiveFindings& f = report.findings;
  std::string out = "zelvlive: " + shown(report.settings.ownCall) + " against the live tables, heard within " +
                    decimal(report.settings.days) + (report.settings.days == 1 ? " day\n" : " days\n");
  out += block("Sources:", report.sources, sourceLine);
  out += block("Stale links (shown in operation, disturbed or testing; neither a neighbour nor heard directly):",
               f.stale, linkLine);
  out += block("Missing links (a neighbour or heard directly, without a link in the database):", f.missing,
               [](const MissingLink& m) {
                 return "  " + column(m.to) + (m.inDatabase ? "" : "not in the database  ") + qualityText(m.quality) +
                        "  " + heardText(m.lastHeard) + "\n";
               });
  out += block("Unknown stations (reachable, not in the database):", f.unknown, [](const UnknownStation& u) {
    std::string line = "  " + column(u.callsign);
    // The mnemonic needs no call of shown, because nodeOf has already passed it through shownText.
    if (!u.mnemonic.empty()) line += padRight(u.mnemonic, 8);
    // Only stations from nr_nodes can have a via; those from the listing are entered without one.
    if (u.via) line += "via " + shown(*u.via) + "  ";
    if (u.quality) line += "quality " + decimal(*u.quality) + "  ";
    line += u.source == "routes" ? "(ROUTES listing)" : "(nr_nodes)";
    return line + "\n";
  });
  out += block("Status wrong (shown switched off, being built or planned, but heard or reachable):", f.statusWrong,
               [](const StatusWrong& s) {
                 std::string what = s.link ? "link " + shown(s.from) + " - " + shown(s.callsign)
                                           : "station " + shown(s.callsign);
                 // As in the JSON report, 2 replaces the linkStatus that StatusWrong does not
                 // carry.
                 std::string word(s.link ? linkModeWord(s.code, 2).text : stationStatusWord(s.code).text);
                 // The last case relies on at least one of the two flags being set, which both
                 // checks that fill statusWrong ensure.
                 std::string live = s.heard && s.reachable ? "heard and reachable" : s.heard ? "heard" : "reachable";
                 return "  " + what + ": " + word + ", but " + live + "\n";
               });
  out += block("Corrupt entries in the tables (not matched):", f.corrupt, [](const CorruptEntry& c) {
    return "  " + c.source + " " + c.where + ": " + c.reason + " \"" + c.text + "\"\n";
  });
  out += block("Confirmed links:", f.confirmed, linkLine);
  // The counts come from the same lists as the blocks above, so summary and blocks agree.
  out += "Summary: " + count(f.stale.size()) + " stale, " + count(f.missing.size()) + " missing, " +
         count(f.unknown.size()) + " unknown, " + count(f.statusWrong.size()) + " status wrong, " +
         count(f.corrupt.size()) + " corrupt; " + count(f.confirmed.size()) + " confirmed\n";
  return out;
}
