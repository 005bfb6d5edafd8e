#include "tools/zelvmap/map_database.h"

#include <algorithm>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/installed_data.h"
#include "common/text.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/routes/link_marker.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/station_report.h"

namespace {

std::string shownDirectory(const std::string& prefix) { return prefix.empty() ? "." : prefix; }

std::string languageList(const MessageCatalog& messages) {
  std::string list;
  for (const std::string& code : listLanguages(messages)) list += " " + code;
  return list;
}

std::int16_t stationOf(Session& s, const std::string& text) {
  s.conversation.queryText = padRight(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 9)), 9);
  return findStation(s, s.conversation.queryText.view());
}

// The link the route report's marker takes: the first from `from` to `to`.
std::int32_t hopBaudRate(StationDatabase& db, int from, int to) {
  std::optional<LinkRecord> link = routeLink(db, from, to);
  return link ? link->linkValue : 0;
}

}  // namespace

std::variant<std::unique_ptr<MapDatabase>, MapDatabaseFailure> openMapDatabase(
    const std::optional<std::string>& directory, const std::optional<std::string>& language) {
  auto map = std::make_unique<MapDatabase>();
  map->settings.runMode = RunMode::commandLine;
  map->settings.arguments = {env().programPath()};
  const std::string prefix = toolDataDirectory(directory);
  map->settings.useDataDirectory(prefix);
  map->messages.dataDirectory = prefix;

  const MapDatabaseFailure noLanguage{"zelvmap: no language file Zelvanor.?? in " + shownDirectory(prefix) + "\n", 1};
  if (listLanguages(map->messages).empty()) return noLanguage;
  if (language) {
    LanguageChoice choice = selectLanguage(map->messages, *language);
    if (choice == LanguageChoice::noLanguageFile) return noLanguage;
    std::string wanted = upcased(*language).substr(0, 2);
    if (choice != LanguageChoice::matched && map->messages.currentLanguage.view() != wanted)
      return MapDatabaseFailure{
          "zelvmap: no language " + *language + "; languages:" + languageList(map->messages) + "\n", 2};
  } else if (selectLanguage(map->messages, "") == LanguageChoice::noLanguageFile) {
    return noLanguage;
  }
  if (!isNormalFile(map->settings.stnFileName.view()))
    return MapDatabaseFailure{"zelvmap: no Zelvanor.STN in " + shownDirectory(prefix) + "\n", 1};

  if (!loadStationDatabase(map->session, DatabaseForm::held)) return MapDatabaseFailure{map->output.take(), 1};
  return map;
}

MapRoute computeRoute(Session& map, const std::string& from, const std::string& to,
                      const std::vector<std::string>& exclusions) {
  StringOutput output;
  Session s{map.settings, map.messages, map.database, output, map.conversation};
  MapRoute result{from, to, exclusions, {}, {}, {}};
  // The report names an unknown start or destination by its argument; the
  // last argument is never "C", so no connect script is written.
  s.settings.arguments.resize(1);
  s.settings.arguments.insert(s.settings.arguments.end(), {from, to, "-"});
  RouteRequest& route = s.conversation.route;
  route.routeStartStation = stationOf(s, from);
  route.routeDestinationStation = stationOf(s, to);
  route.excludedStation.fill(0);
  route.excludedLinkFrom.fill(0);
  route.excludedLinkTo.fill(0);
  route.routeEntryCount = 2;
  for (const std::string& entry : exclusions) appendRouteEntry(s, entry);
  readExclusionFile(s);

  reportRoute(s);
  output.write("\r\n");
  result.reportText = output.take();

  if (route.routeStartStation != 0 && route.routeDestinationStation != 0 && route.routeLength < 30) {
    for (int i = 1; i <= route.routeLength; ++i) result.path.push_back(route.routePath[static_cast<std::size_t>(i)]);
    for (std::size_t i = 1; i < result.path.size(); ++i)
      result.hopBaud.push_back(hopBaudRate(s.database, result.path[i - 1], result.path[i]));
  }
  return result;
}

StationReports::StationReports(const Network& network)
    : network_(network),
      session_{network.session->settings, network.session->messages, network.session->database, output_,
               network.session->conversation} {
  // A file that cannot be read fails the first report, as a scan of it would.
  session_.database.stnFile.refresh(session_.settings.stnFileName.view());
}

std::string_view StationReports::reportOf(const MapStation& station) {
  session_.conversation.queryText = station.key();
  session_.conversation.replyBuffer.clear();
  output_.clear();
  // In records in callsign order zelvanor's search finds each callsign at
  // the first record that carries it, the station's number, but for one
  // that is not upper case (the search compares it upper-cased): there, and
  // out of order, the report searches as zelvanor does.
  const std::string_view key = station.key();
  const bool numbered =
      network_.callsignOrder && std::all_of(key.begin(), key.end(), [](char c) { return upcaseChar(c) == c; });
  ReportOutcome outcome = numbered ? stationReport(session_, static_cast<std::int16_t>(station.number), value_)
                                   : stationReport(session_);
  return outcome == ReportOutcome::answered ? std::string_view(output_.text()) : std::string_view();
}
