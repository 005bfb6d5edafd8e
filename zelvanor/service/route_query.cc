// The command-line route query: start, destination, exclusion entries and
// an optional final "C" from the arguments; a destination that names no
// station is tried as a callsign prefix (up to ten routes).
#include "zelvanor/service/route_query.h"

#include <string>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"

namespace {

constexpr int kMaxPrefixRoutes = 10;

const std::string& argumentAt(const Session& s, int n) {
  static const std::string none;
  const auto& arguments = s.settings.arguments;
  return n >= 0 && static_cast<std::size_t>(n) < arguments.size() ? arguments[static_cast<std::size_t>(n)] : none;
}

// How many arguments carry the query: without a final "C" and without the
// mailbox's three trailing arguments (marked by a short one in the middle).
int countedArguments(const Session& s) {
  int count = static_cast<int>(s.settings.arguments.size()) - 1;
  if (count >= 1 && argumentAt(s, count) == "C") --count;
  if (count - 1 >= 1 && argumentAt(s, count - 1).size() < 2) count -= 3;
  return count;
}

int reportAndEnd(Session& s, std::string_view lineEnds) {
  reportRoute(s);
  if (s.conversation.ioError != 0) return s.conversation.ioError;
  s.output.write(lineEnds);
  return 0;
}

}  // namespace

// The station of an argument cut or padded to 9 characters (through queryText).
std::int16_t stationOfArgument(Session& s, int n) {
  const std::string& text = argumentAt(s, n);
  s.conversation.queryText = padRight(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 9)), 9);
  return findStation(s, s.conversation.queryText.view());
}

void startRequest(Session& s) {
  RouteRequest& route = s.conversation.route;
  route.excludedStation.fill(0);
  route.excludedLinkFrom.fill(0);
  route.excludedLinkTo.fill(0);
  route.routeEntryCount = 2;
  int count = countedArguments(s);
  for (int n = 3; n <= count; ++n) appendRouteEntry(s, argumentAt(s, n));
  readExclusionFile(s);
}

// The destination argument as a callsign prefix: empty for fewer than 4
// characters; else its first 9 characters, upper-cased, up to a blank.
// Without a blank among them (9 or more characters) the prefix is empty.
std::string destinationPrefixOf(const std::string& text) {
  if (text.size() < 4) return {};
  ShortString<9> prefix(padRight(text, 9));
  upcaseText(prefix);
  std::string_view view = prefix.view();
  std::size_t blank = view.find(' ');
  return blank == std::string_view::npos ? std::string() : std::string(view.substr(0, blank));
}

namespace {

std::string callsignOf(Session& s, int station) {
  readStation(s, station, s.conversation.readBuffer);
  return std::string(std::string_view(s.conversation.readBuffer.callsign));
}

}  // namespace

int runRouteQuery(Session& s) {
  if (!loadStationDatabase(s)) return s.conversation.ioError;
  RouteRequest& route = s.conversation.route;
  route.routeStartStation = stationOfArgument(s, 1);
  route.routeDestinationStation = stationOfArgument(s, 2);
  startRequest(s);
  if (s.conversation.ioError != 0) return s.conversation.ioError;
  if (route.routeDestinationStation != 0 || route.routeStartStation == 0) return reportAndEnd(s, "\r\n");

  std::string destinationPrefix = destinationPrefixOf(argumentAt(s, 2));
  if (destinationPrefix.empty()) return reportAndEnd(s, "\r\n");
  // The first match: the records are sorted by callsign, so a halving
  // search finds it.
  const int stationCount = s.database.stationCount;
  int station = findFirstWithPrefix(s, destinationPrefix);
  if (station == 0) return reportAndEnd(s, "\r\n");
  std::string callsign = callsignOf(s, station);

  for (int routes = 0;;) {
    route.routeDestinationStation = static_cast<std::int16_t>(station);
    reportRoute(s);
    if (s.conversation.ioError != 0) return s.conversation.ioError;
    s.output.write("\r\n\r\n");
    ++routes;
    // The following records of the same callsign, then the next station;
    // each is read once.
    std::string next;
    do {
      ++station;
      if (station > stationCount) break;
      next = callsignOf(s, station);
    } while (next == callsign);
    if (station > stationCount || !next.starts_with(destinationPrefix)) break;
    if (routes == kMaxPrefixRoutes) {
      s.output.write("...\r\n");
      break;
    }
    callsign = next;
  }
  return 0;
}
