/*
 * Carries a run from the data directory to the exit code. The station database is read first, and
 * the run goes on only when it can be decoded and holds the own station. The live sources follow
 * one by one, each read into the same SourceFile, noted in the report, parsed into the tables and
 * counted. The check then gets database and tables together, and its findings are written as JSON
 * or text.
 */
#include "tools/zelvlive/zelvlive_run.h"

#include <ctime>
#include <variant>

#include "common/directory_lock.h"
#include "common/dos_path.h"
#include "common/env.h"
#include "common/installed_data.h"
#include "common/standard_output.h"
#include "tools/zelvlive/live_check.h"
#include "tools/zelvlive/live_report.h"
#include "tools/zelvlive/source_file.h"

namespace {

constexpr int kCannotRun = 2;
constexpr const char* kHeardListPlaces[] = {"/var/lib/ax25/mheard/mheard.dat", "/var/ax25/mheard/mheard.dat"};

void writeError(const std::string& text) {
  writeAll(2, "zelvlive: " + text + "\n");
}

// The prefix carries its own trailing separator; an empty one means the current directory and is
// shown as "./".
std::string shownPath(const std::string& prefix, const char* name) {
  return (prefix.empty() ? std::string("./") : prefix) + name;
}

void noteOlderDatabase(const std::string& prefix) {
  std::optional<std::int64_t> database = fileTimeStamp(prefix + "Zelvanor.FST");
  for (const char* source : {"Zelvanor.STN", "Zelvanor.LNK"}) {
    std::optional<std::int64_t> stamp = fileTimeStamp(prefix + source);
    // Equal times count as not newer. Without a stamp for either file there is nothing to compare,
    // and one note is enough, so the first match ends the search.
    if (database && stamp && *database <= *stamp) {
      writeError("note: " + shownPath(prefix, "Zelvanor.FST") + " is not newer than " + source +
                 "; compile it again with zelvcomp");
      return;
    }
  }
}

// A source read, noted for the report; false when it exists but cannot be read.
bool readSource(const std::string& name, const std::string& path, SourceFile& file, std::vector<SourceNote>& notes) {
  file = readSourceFile(path);
  // The entry count starts at 0; the caller sets it through sources.back() after parsing, which
  // must happen before the next source is noted.
  notes.push_back({name, path, file.state, 0});
  if (file.state == SourceState::missing) writeError(path + ": does not exist; left out");
  // A missing source still gives true: its bytes are empty, so the caller goes on with nothing to
  // parse.
  if (file.state == SourceState::failed) {
    writeError(path + ": cannot be read: " + file.reason);
    return false;
  }
  return true;
}

std::string heardListPath(const LiveOptions& options) {
  // A path given in the options is taken as it is, without trying the usual places when it does
  // not exist.
  if (options.heardList) return *options.heardList;
  for (const char* place : kHeardListPlaces) {
    FileStatus status;
    if (env().status(place, status)) return place;
  }
  // With no list in either place the first one is returned, so that the message and the report
  // have a path to name as missing.
  return kHeardListPlaces[0];
}

}  // namespace

int runZelvlive(const LiveOptions& options) {
  const std::string prefix = toolDataDirectory(options.directory);
  // The set lock shared while Zelvanor.FST is read and its time stamps are
  // held against the lists: zelvcomp --into puts a new set in place under
  // it exclusively, so the check sees one set, never a part of each. A
  // directory that cannot be locked is read without it.
  DirectoryLock setLock;
  setLock.take(prefix, DirectoryLock::Kind::shared, true);
  SourceFile databaseFile = readSourceFile(hostPath(prefix + "Zelvanor.FST"));
  std::string databaseName = shownPath(prefix, "Zelvanor.FST");
  if (databaseFile.state != SourceState::read) {
    writeError(databaseName + ": " +
               (databaseFile.state == SourceState::missing ? "does not exist (compile the station list with zelvcomp)"
                                                           : "cannot be read: " + databaseFile.reason));
    return kCannotRun;
  }
  auto loaded = readStationList(databaseFile.bytes);
  if (auto* reason = std::get_if<std::string>(&loaded)) {
    writeError(databaseName + ": " + *reason);
    return kCannotRun;
  }
  // A reference into `loaded`, which therefore has to stay unchanged until checkLive is done.
  const StationList& database = std::get<StationList>(loaded);
  if (!database.find(options.ownCall)) {
    writeError(options.ownCall + " is not a station of " + databaseName);
    return kCannotRun;
  }
  noteOlderDatabase(prefix);
  // The database is in memory and the time stamps have been compared, so nothing further on needs
  // the lock.
  setLock.release();

  LiveReport report;
  // The clock is read once, and checkLive gets that same time through the settings.
  report.settings = {options.ownCall, options.days, static_cast<std::int64_t>(std::time(nullptr))};
  LiveTables tables;
  const std::string proc = directoryPrefix(options.procDirectory);
  // Shared by the reads below: each one replaces the bytes, so a source has to be parsed before
  // the next is read.
  SourceFile file;
  if (!readSource("nr_neigh", proc + "nr_neigh", file, report.sources)) return kCannotRun;
  tables.neighbours = parseNeighbours(file.bytes, tables.corrupt);
  report.sources.back().entries = tables.neighbours.size();
  if (!readSource("nr_nodes", proc + "nr_nodes", file, report.sources)) return kCannotRun;
  tables.nodes = parseNodes(file.bytes, tables.corrupt);
  report.sources.back().entries = tables.nodes.size();
  if (!readSource("mheard", heardListPath(options), file, report.sources)) return kCannotRun;
  tables.heard = parseHeardList(file.bytes, kHostHeardLayout, tables.corrupt);
  report.sources.back().entries = tables.heard.size();
  if (options.routesListing) {
    if (!readSource("routes", *options.routesListing, file, report.sources)) return kCannotRun;
    tables.routes = parseRoutesListing(file.bytes, tables.corrupt);
    report.sources.back().entries = tables.routes.size();
  } else {
    // Noted with an empty path when no listing was asked for, so the report has four sources
    // either way.
    report.sources.push_back({"routes", "", SourceState::missing, 0});
  }

  report.findings = checkLive(database, tables, report.settings);
  if (options.json) {
    writeStandardOutput(liveReportJson(report));
  } else {
    showCodePage437OnTerminal();
    writeStandardOutput(liveReportText(report));
  }
  return report.findings.anythingReported() ? 1 : 0;
}
