/*
 * Builds the map's words by asking the message catalogue for numbered texts and falling back to
 * English one text at a time, so a sparse language file gives a mix of both. Each text passes
 * through message, which trims it and decides whether it counts as missing; prompt and kindWord
 * then strip what suits a report but not a label. A separate function formats the database's time
 * stamp.
 */
#include "tools/zelvmap/map_labels.h"

#include <ctime>
#include <string_view>

#include "zelvanor/core/messages.h"

namespace {

std::string trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  // Text that is all blanks, or empty, ends here; the substr below would throw on npos.
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// Message n trimmed, or the fallback when the language file has no text
// for it.
std::string message(MessageCatalog& messages, int n, std::string_view fallback) {
  // Number 0 means that no message fits, so the fallback is taken without asking the catalogue.
  if (n == 0) return std::string(fallback);
  Text255 text = messageText(messages, n);
  std::string t = trimmed(text.view());
  if (t.empty() || t == "-" || text.view().starts_with("Text Missing at ")) return std::string(fallback);
  return t;
}

// A prompt without its closing " >".
std::string prompt(MessageCatalog& messages, int n, std::string_view fallback) {
  std::string t = message(messages, n, fallback);
  // Trimmed again because a blank may stand before the bracket: "Start station >" becomes "Start
  // station".
  if (t.ends_with(">")) t = trimmed(std::string_view(t).substr(0, t.size() - 1));
  return t;
}

// A kind as the report shows it, "(Node)", without the brackets.
std::string kindWord(MessageCatalog& messages, int n, std::string_view fallback) {
  std::string t = message(messages, n, fallback);
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = trimmed(std::string_view(t).substr(1, t.size() - 2));
  return t;
}

}  // namespace

MapLabels mapLabels(MessageCatalog& messages) {
  MapLabels l;
  static constexpr std::string_view kKinds[kKindClasses] = {"Digipeater", "Link digi", "Node",
                                                            "Mailbox", "Gateway", "Other"};
  // kKinds and the states below are indexed by class number, so their order must follow the
  // classes. An entry left out at the end would be an empty fallback.
  for (int k = 0; k < kKindClasses; ++k) l.kind[k] = kindWord(messages, kindMessage(k), kKinds[k]);
  static constexpr std::string_view kStates[kStateClasses] = {"in operation", "disturbed", "testing",
                                                              "switched off", "planned", "no details", "other"};
  for (int s = 0; s < kStateClasses; ++s) {
    std::string word = message(messages, linkStateMessage(s), kStates[s]);
    if (word.size() >= 2 && word.front() == '(' && word.back() == ')') word = word.substr(1, word.size() - 2);
    l.state[s] = word;
  }
  l.title = "Station network";
  // Bracketed words such as [date], [call] and [start] are placeholders and are returned unfilled;
  // the fallbacks carry them too.
  l.databaseDate = message(messages, 139, "as of [date]");
  l.unlocated = message(messages, 187, "Locator:") + " " + message(messages, 188, "unknown");
  l.baud = message(messages, 195, "baud");
  l.stations = "Stations";
  l.links = "Links";
  l.scale = "km";
  l.north = "N";
  l.start = prompt(messages, 104, "Start station");
  l.destination = prompt(messages, 106, "Destination station");
  l.excluded = message(messages, 86, "Excluded:");
  l.findRoute = "Route";
  l.noRoute = message(messages, 94, "No route found.");
  l.notFound = message(messages, 82, "Station [call] not found.");
  l.routeHeader = message(messages, 84, "Route from [start] to [destination]:");
  l.clickHint = "Click a station for its report.";
  return l;
}

std::string databaseDate(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // UTC keeps the date independent of the machine's time zone: 86400 seconds gives 1970-01-02
  // everywhere.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}
