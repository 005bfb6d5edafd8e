#include "tools/zelvmap/station_reports.h"

#include "zelvanor/stations/station_report.h"

StationReports::StationReports(const Network& network)
    : session_{network.session->settings, network.session->messages, network.session->database, output_,
               network.session->conversation} {
  // A file that cannot be read fails the first report, as a scan of it would.
  session_.database.stnFile.refresh(session_.settings.stnFileName.view());
}

std::string StationReports::reportOf(const MapStation& station) {
  session_.conversation.queryText = station.key();
  session_.conversation.replyBuffer.clear();
  ReportOutcome outcome = stationReport(session_);
  std::string text = output_.take();
  return outcome == ReportOutcome::answered ? text : std::string();
}
