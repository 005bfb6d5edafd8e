/*
 * Runs the engine's report for each station under one OutputCapture; entry i belongs to
 * network.stations[i].
 */
#include "tools/zelvmap/station_reports.h"

#include "tools/zelvmap/output_capture.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/stations/station_report.h"

std::vector<std::string> stationReports(const Network& network) {
  std::vector<std::string> reports;
  reports.reserve(network.stations.size());
  OutputCapture capture;
  for (const MapStation& station : network.stations) {
    zelvanor.queryText = station.key();
    zelvanor.replyBuffer.clear();
    ReportOutcome outcome = stationReport();
    // Taken whatever the outcome, so that an unanswered query's output stays out of the next
    // report.
    std::string text = capture.take();
    reports.push_back(outcome == ReportOutcome::answered ? std::move(text) : std::string());
  }
  capture.finish();
  return reports;
}
