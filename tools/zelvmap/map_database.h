// The engine's objects for one data directory, made as zelvanor's front
// makes them: the settings (command-line mode), the messages of the
// language, the loaded station database, a conversation and a string as
// the output, so that a report's text lands in the page.
//
// openMapDatabase: the directory is DIR when given, else ZELVDATA or SPDIR
// when it holds Zelvanor.STN, else the current directory when it does, else
// the data directory the build was configured with when it does, else the
// current one. The language is chosen as zelvanor chooses it at start-up
// (rundat.zub, then Zelvanor.SPK's default), or by --language X as
// zelvanor's /L:X does, but nothing is stored. Failures come back as a
// value: the text for standard error (a failed load gives zelvanor's own
// load message, bytes as zelvanor writes them) and the exit code. Loading
// costs what zelvanor's load costs. A MapDatabase stays where it was made
// (its session refers to its members).
//
// computeRoute: a route through the engine, as `zelvanor FROM TO
// EXCLUSION...` gives it: the request filled the way the command-line query
// fills it (start, destination, the exclusion entries, then Zelvanor.N_V),
// the same search, and zelvanor's route report as text (a string output).
// Unlike zelvanor, a destination that names no station is not tried as a
// callsign prefix, and no connect script is written. Costs one search and
// the report's record reads; cannot fail (an unknown station or no route is
// part of the text).
//
// StationReports: the reports of a network's stations as zelvanor gives
// them for `zelvanor CALL`, the banner left out: zelvanor's station report
// run through the engine on the network's session, into one buffer that each
// report reuses (code page 437, CR LF), one station at a time, so that the
// page writes each report as it is made and never holds them all. A
// station without a line in Zelvanor.STN has no report (empty text), as
// zelvanor then answers with something else. Making the object costs one read of Zelvanor.STN (its size
// in memory, 8 bytes a line, a table of its keys), under the load's lock of
// the set; the language file is checked once for all; each report then costs
// the record reads of the station and its line found in the copy (the
// station's records found by the number the network gave them). A read
// error on Zelvanor.STN gives no report and stays in the session's ioError.
// The object refers to the network, which must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/zelvmap/network.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/report_values.h"

struct MapDatabase {
  Settings settings;
  MessageCatalog messages;
  StationDatabase database;
  StringOutput output;
  Conversation conversation;
  Session session{settings, messages, database, output, conversation};

  MapDatabase() = default;
  MapDatabase(const MapDatabase&) = delete;
  MapDatabase& operator=(const MapDatabase&) = delete;
};

struct MapDatabaseFailure {
  std::string message;  // for standard error
  int exitCode = 1;
};

std::variant<std::unique_ptr<MapDatabase>, MapDatabaseFailure> openMapDatabase(
    const std::optional<std::string>& directory, const std::optional<std::string>& language);

struct MapRoute {
  std::string from, to;                 // as given
  std::vector<std::string> exclusions;  // as given
  std::string reportText;               // zelvanor's route report: code page 437, CR LF
  std::vector<int> path;                // station numbers from start to destination; empty without a route
  std::vector<std::int32_t> hopBaud;    // per hop, the baud rate of the link the report's marker shows
};

MapRoute computeRoute(Session& session, const std::string& from, const std::string& to,
                      const std::vector<std::string>& exclusions);

class StationReports {
 public:
  explicit StationReports(const Network& network);
  // The station's report, good until the next call.
  std::string_view reportOf(const MapStation& station);

 private:
  const Network& network_;
  StringOutput output_;
  Session session_;
  StationReportValue value_;  // each report's, its lists' room kept
};
