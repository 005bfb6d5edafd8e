#include "tools/zelvmap/station_reports.h"

#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/station_report.h"

std::vector<std::string> stationReports(const Network& network) {
  const Session& map = *network.session;
  StringOutput output;
  Session session{map.settings, map.messages, map.database, output, map.conversation};
  // Zelvanor.STN is read once, under the load's lock of the set, and each
  // report finds its line in the copy; a file that cannot be read fails the
  // first report, as a scan of it would.
  map.database.stnFile.refresh(map.settings.stnFileName.view());
  std::vector<std::string> reports;
  reports.reserve(network.stations.size());
  for (const MapStation& station : network.stations) {
    session.conversation.queryText = station.key();
    session.conversation.replyBuffer.clear();
    ReportOutcome outcome = stationReport(session);
    std::string text = output.take();
    reports.push_back(outcome == ReportOutcome::answered ? std::move(text) : std::string());
  }
  return reports;
}
