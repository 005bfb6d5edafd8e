// The reports of the page: work that grows with the stations, not with
// their square. At two sizes of a chain network, counted through the Env:
// Zelvanor.STN is opened and read once, the language file checked once,
// every station has its report, and the calls of the larger network stay
// within twice those of the smaller.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/env.h"
#include "tests/zelvmap/zelvmap_fixture.h"
#include "common/files.h"
#include "common/text.h"
#include "tests/support/capture_env.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/station_fixtures.h"
#include "tools/zelvmap/map_database.h"
#include "tools/zelvmap/map_options.h"
#include "tools/zelvmap/zelvmap_run.h"
#include "tools/zelvmap/network.h"
#include "zelvanor/stations/station_report.h"

namespace {

// Counts the calls that reach the file system, and the opens, bytes read
// and status calls of each file name.
class CountingEnv : public Env {
 public:
  int open(const std::string& path, OpenMode mode) override { return counted(path, Env::open(path, mode)); }
  long read(int fd, char* buffer, std::size_t count) override {
    ++calls;
    long n = Env::read(fd, buffer, count);
    if (n > 0) bytesRead[names_[fd]] += n;
    return n;
  }
  bool status(const std::string& path, FileStatus& out) override {
    ++calls;
    ++statuses[nameOf(path)];
    return Env::status(path, out);
  }
  long calls = 0;
  std::map<std::string, int> opens, statuses;
  std::map<std::string, long> bytesRead;

 private:
  static std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
  int counted(const std::string& path, int fd) {
    ++calls;
    ++opens[nameOf(path)];
    if (fd >= 0) names_[fd] = nameOf(path);
    return fd;
  }
  std::map<int, std::string> names_;
};

// A chain of `count` stations; the reports made with the Env counting.
std::unique_ptr<CountingEnv> countReports(const TempDir& dir, int count, std::size_t& stnBytes) {
  std::vector<std::string> stations, links;
  for (int i = 0; i < count; ++i) {
    std::string call = "DB" + std::to_string(1000 + i);
    stations.push_back(call + ",0,9101,0,0,0,144.800,1200,N,JN48" + static_cast<char>('A' + i % 24) +
                       static_cast<char>('A' + i / 24 % 24) + ",Site " + std::to_string(i) + ",Remark");
    if (i > 0) links.push_back("DB" + std::to_string(999 + i) + "," + call + ",0,0,9011,1200,2,10");
  }
  std::string data = compiledNetwork(dir, stations, links);
  stnBytes = dir.read("Zelvanor.STN").size();
  auto opened = openMapDatabase(data, std::nullopt);
  auto* map = std::get_if<std::unique_ptr<MapDatabase>>(&opened);
  if (map == nullptr) {
    ADD_FAILURE() << std::get<MapDatabaseFailure>(opened).message;
    return nullptr;
  }
  Network network = buildNetwork((*map)->session);
  auto counting = std::make_unique<CountingEnv>();
  setEnv(counting.get());
  std::vector<std::string> reports;
  StationReports made(network);
  for (const MapStation& station : network.stations) reports.emplace_back(made.reportOf(station));
  setEnv(nullptr);
  EXPECT_EQ(reports.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < reports.size(); ++i)
    EXPECT_NE(reports[i].find("DB" + std::to_string(1000 + i)), std::string::npos) << "station " << i;
  return counting;
}

TEST(ZelvmapReports, WorkGrowsWithTheStations) {
  TempDir smallDir, largeDir;
  std::size_t smallStn = 0, largeStn = 0;
  std::unique_ptr<CountingEnv> small = countReports(smallDir, 300, smallStn);
  std::unique_ptr<CountingEnv> large = countReports(largeDir, 600, largeStn);
  ASSERT_TRUE(small && large);
  for (auto [counted, stnBytes] : {std::pair{small.get(), smallStn}, std::pair{large.get(), largeStn}}) {
    EXPECT_EQ(counted->opens["Zelvanor.STN"], 1);
    EXPECT_EQ(counted->bytesRead["Zelvanor.STN"], static_cast<long>(stnBytes));
    EXPECT_LE(counted->statuses["Zelvanor.G"] + counted->statuses["Zelvanor.E"], 1);
  }
  EXPECT_LE(large->calls, 2 * small->calls + 10) << small->calls << " calls for 300 stations";
}

// Each station's report as the page makes it (its records found by the
// number the network gave them) against the report that searches for the
// callsign as zelvanor does, in one session.
void expectReportsAsSearched(const TempDir& dir, const std::vector<StationRecord>& records) {
  for (const char* name : {"Zelvanor.E", "Zelvanor.SPK"})
    dir.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
  std::string stn;
  for (const StationRecord& r : records)
    stn += std::string(r.callsign.view().substr(0, r.callsign.view().find(' '))) + ",0,9501,0,0,0,144.800,1200,,JN58SE,Site,Remark\r\n";
  dir.write("Zelvanor.STN", stn);
  dir.write("Zelvanor.LNK", "");
  dir.age("Zelvanor.STN", 100);
  dir.age("Zelvanor.LNK", 100);
  dir.write("Zelvanor.FST", fstBytes(records, linkRecords({{1, 2, 0, 0, 0, 2, 9600}, {1, 4}, {2, 1}, {2, 5, 0, 0, 3, 2, 1200},
                                                           {3, 1}, {4, 3}, {5, 2}})));
  auto opened = openMapDatabase(dir.path(), std::nullopt);
  auto* map = std::get_if<std::unique_ptr<MapDatabase>>(&opened);
  ASSERT_NE(map, nullptr) << std::get<MapDatabaseFailure>(opened).message;
  Network network = buildNetwork((*map)->session);
  StationReports made(network);
  Session& base = *network.session;
  StringOutput searched;
  Session search{base.settings, base.messages, base.database, searched, base.conversation};
  int answered = 0;
  for (const MapStation& station : network.stations) {
    const std::string byNumber(made.reportOf(station));
    search.conversation.queryText = station.key();
    search.conversation.replyBuffer.clear();
    searched.clear();
    const bool found = stationReport(search) == ReportOutcome::answered;
    EXPECT_EQ(byNumber, found ? searched.text() : std::string()) << station.key();
    answered += found;
  }
  EXPECT_GE(answered, 3);
}

}  // namespace

// In callsign order the page finds a station's records by its number, out
// of order (or for a callsign that is not upper case) by zelvanor's search:
// the reports are those of the search either way, repeated records and a
// number the search does not find included.
TEST(ZelvmapReports, EachReportIsTheOneTheSearchGives) {
  auto record = [](const char* call, const char* frequency, const char* locator) {
    StationRecord r = station(call, frequency, locator);
    r.shortName = "SHORT";
    return r;
  };
  TempDir ordered, unordered;
  expectReportsAsSearched(ordered, {record("DB0AAA", "  438.200", "JN58SE"), record("DB0AAA", "  144.800", "JN58SE"),
                                    record("DB0BBB", "  438.300", "JN58TE"), record("DB0DDD", "  438.100", "JN48AA"),
                                    record("db0eee", "  438.200", "JN59AA")});
  expectReportsAsSearched(unordered, {record("DB0DDD", "  438.200", "JN58SE"), record("DB0AAA", "  144.800", "JN58SE"),
                                      record("DB0BBB", "  438.300", "JN58TE"), record("DB0AAA", "  438.100", "JN48AA"),
                                      record("DB0CCC", "  438.200", "JN59AA")});
}

// A station list that cannot be opened for the page's reports ends zelvmap
// with its error number and a line on standard error, as it ends zelvanor:
// never a page whose stations have no reports.
TEST(ZelvmapReports, AStationListThatCannotBeOpenedEndsTheRunWithItsNumber) {
  class NoStationList : public CaptureEnv {
   public:
    int open(const std::string& path, OpenMode mode) override {
      return path.ends_with("Zelvanor.STN") ? -EACCES : CaptureEnv::open(path, mode);
    }
    int openForReading(const std::string& path, bool& regular) override {
      return path.ends_with("Zelvanor.STN") ? -EACCES : CaptureEnv::openForReading(path, regular);
    }
  };
  TempDir dir;
  MapOptions options;
  options.directory = sampleNetwork(dir);
  options.format = MapFormat::html;
  NoStationList env;
  testing::internal::CaptureStderr();
  EXPECT_EQ(runZelvmap(options), EACCES);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Permission denied"), std::string::npos);
}
