/*
 * Answers one command-line query as a JSON document on standard output. runJsonQuery finds the
 * data directory and selects the language, then answerQuery picks a single query or a route by the
 * number and length of the arguments. Both compute a value first and turn it into JSON. When a
 * value holds no answer, the text report is often written into the session's StringOutput instead,
 * and its words become the error document. The document is written only at the very end, after the
 * checks for read errors, so a failed read produces none.
 */
#include "zelvanor/service/json_query.h"

#include <string>
#include <vector>

#include "common/standard_output.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_json.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/service/command_line.h"
#include "zelvanor/service/query_shape.h"
#include "zelvanor/service/route_query.h"
#include "zelvanor/service/data_directory.h"
#include "zelvanor/stations/answer_json.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

// Limits the routes listed for one destination prefix; a further callsign is only signalled
// through the flag passed to routesJson.
constexpr int kMaxPrefixRoutes = 10;

struct Answer {
  std::string document;
  int exitCode = 0;
};

// The text answer's words, which the session's output (a string) holds.
Answer failed(StringOutput& text, int exitCode = 0) { return {errorJson(text.take()), exitCode}; }

// For words that were never written to the session's output; the exit code is 0.
Answer failedWith(std::string_view words) { return {errorJson(words), 0}; }

// The order of the tests decides the meaning. "1234" could be read as a number, but its middle
// digits and the blank at position 5 make it a field first; "438.2" fails the middle digits test,
// because "8." is no number, and becomes a frequency.
Answer singleQuery(Session& s, StringOutput& text) {
  Conversation& c = s.conversation;
  const std::string& argument = s.settings.arguments[1];
  // The added blanks give even an empty argument a first character to test and a short one a blank
  // to find.
  c.queryText = argument.substr(0, 9) + std::string(9, ' ');
  upcaseText(c.queryText);
  std::string_view query = c.queryText.view();
  if (query[0] == '/') {
    // Compares the whole argument, not the nine characters kept in the query, so "/stat" is
    // accepted and anything longer is refused.
    if (upcased(argument) != "/STAT") return failedWith("no JSON answer for " + argument);
    if (!loadStationDatabase(s)) return failed(text);
    return {statisticsJson(computeStatistics(s)), 0};
  }
  const bool middleDigits = middleDigitsTest(query);
  const std::size_t blank = firstBlankPosition(query);
  // Positions count from 1 here: "JN48AB" has its first blank at 7. A locator is answered before
  // the database is loaded, so it works without one.
  if (middleDigits && blank == 7) {
    c.stationA = StationRecord{};
    c.stationB = StationRecord{};
    return {locatorJson(computeLocatorReport(s)), 0};
  }
  if (!loadStationDatabase(s)) return failed(text);
  if (middleDigits && blank == 5) {
    c.stationA = StationRecord{};
    c.stationB = StationRecord{};
    FieldReportValue field = computeFieldReport(s);
    if (!field.stations.empty()) return {fieldJson(field), 0};
    writeFieldReport(s, field);
    return failed(text);
  }
  if (readStopsAtBlank(query)) {
    FrequencyReportValue frequency = computeFrequencyReport(s);
    if (!frequency.callsigns.empty()) return {frequencyJson(frequency), 0};
    writeFrequencyReport(s, frequency);
    return failed(text);
  }
  // The lengths overlap on purpose of the fall-through: "DB0" is tried only as a prefix, "DB0ABC"
  // only as a station, and arguments of four or five characters as a station first and then as a
  // prefix. A listed station that is not in the database ends with the words of the text report.
  if (argument.size() > 3) {
    StationReportValue station = computeStationReport(s);
    if (station.listed && station.inDatabase) return {stationJson(station), 0};
    if (station.listed) {
      writeStationReport(s, station);
      return failed(text);
    }
  }
  if (argument.size() <= 5) {
    PrefixReportValue prefix = computePrefixReport(s);
    if (!prefix.callsigns.empty()) return {prefixJson(prefix), 0};
  }
  return failedWith(messageText(s.messages, 47).view());
}

Answer oneRoute(Session& s, StringOutput& text) {
  RouteValue route = computeRoute(s);
  if (route.outcome == RouteValue::Outcome::found) return {routeJson(route), 0};
  writeRoute(s, route);
  return failed(text);
}

// Overwrites the conversation's readBuffer, so the callsign is returned as a copy that outlasts
// the next read.
std::string callsignOf(Session& s, int station) {
  readStation(s, station, s.conversation.readBuffer);
  return std::string(std::string_view(s.conversation.readBuffer.callsign));
}

Answer routeQuery(Session& s, StringOutput& text) {
  if (!loadStationDatabase(s)) return failed(text);
  RouteRequest& request = s.conversation.route;
  request.routeStartStation = stationOfArgument(s, 1);
  request.routeDestinationStation = stationOfArgument(s, 2);
  startRequest(s);
  // The prefix search is only for a known start with an unknown destination. In the other cases
  // oneRoute gives the route or the words for its failure.
  if (request.routeDestinationStation != 0 || request.routeStartStation == 0) return oneRoute(s, text);
  std::string prefix = destinationPrefixOf(s.settings.arguments[2]);
  int station = prefix.empty() ? 0 : findFirstWithPrefix(s, prefix);
  if (station == 0) return oneRoute(s, text);

  // Each callsign of the prefix once, in callsign order, as the text does.
  std::vector<RouteValue> routes;
  bool more = false;
  std::string callsign = callsignOf(s, station);
  for (;;) {
    request.routeDestinationStation = static_cast<std::int16_t>(station);
    routes.push_back(computeRoute(s));
    std::string next;
    // Steps over stations with the same callsign, which stand next to each other. With callsigns
    // A, A, B at 5, 6 and 7, the step from 5 passes 6 and stops at 7.
    do {
      ++station;
      if (station > s.database.stationCount) break;
      next = callsignOf(s, station);
    } while (next == callsign);
    // The station number is tested first: past the last station, next is empty or still holds the
    // callsign just handled.
    if (station > s.database.stationCount || !next.starts_with(prefix)) break;
    // Tested only once another matching callsign is known, so exactly ten routes leave more false
    // and an eleventh callsign sets it.
    if (static_cast<int>(routes.size()) == kMaxPrefixRoutes) {
      more = true;
      break;
    }
    callsign = next;
  }
  return {routesJson(routes, more), 0};
}

Answer answerQuery(Session& s, StringOutput& text) {
  const std::vector<std::string>& arguments = s.settings.arguments;
  const std::size_t n = arguments.size() - 1;
  if (n == 0) return failedWith("no query");
  if (n == 1) return singleQuery(s, text);
  if (n == 2) return routeQuery(s, text);
  // With three or more arguments the trailing ones choose the language first. Then a first
  // argument under two characters counts as no query, and a second one that short leaves a single
  // query. Exactly two arguments are a route whatever their length.
  if (!applyTrailingLanguage(s, n)) return failed(text, noLanguageFile(text));
  if (arguments[1].size() < 2) return failedWith("no query");
  if (arguments[2].size() < 2) return singleQuery(s, text);
  return routeQuery(s, text);
}

}  // namespace

int runJsonQuery(Settings& settings, MessageCatalog& messages, StationDatabase& database,
                 Conversation& conversation) {
  // Removes "--json", so the query starts at index 1 as the functions above expect. The caller
  // must have made sure that this element exists.
  settings.arguments.erase(settings.arguments.begin() + 1);
  StringOutput text;
  Session s{settings, messages, database, text, conversation};
  Answer answer;
  if (int code = findDataDirectory(settings, text); code != 0) {
    answer = failed(text, code);
  } else {
    messages.dataDirectory = settings.dataDirectory;
    settings.runMode = RunMode::commandLine;
    if (selectLanguage(messages, "") == LanguageChoice::noLanguageFile)
      answer = failed(text, noLanguageFile(text));
    else
      answer = answerQuery(s, text);
  }
  // A file that failed to read or write ends the query with its number and no document.
  if (readsFailed(s)) return conversation.ioError;
  if (messages.readError != 0) return messages.readError;
  writeStandardOutput(answer.document);
  return answer.exitCode;
}
