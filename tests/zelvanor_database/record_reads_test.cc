// What a query reads of Zelvanor.FST: a station report at the database
// limits reads a few records where they lie, not the file; a conversation
// reads the file once, at its load.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "tests/support/capture_env.h"
#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/station_fixtures.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/station_report.h"

namespace {

// Counts the reads of Zelvanor.FST and the bytes they give.
class CountingEnv : public CaptureEnv {
 public:
  int open(const std::string& path, OpenMode mode) override {
    int fd = CaptureEnv::open(path, mode);
    if (fd >= 0 && path.ends_with("Zelvanor.FST")) database_.insert(fd);
    return fd;
  }
  int close(int fd) override {
    database_.erase(fd);
    return CaptureEnv::close(fd);
  }
  long read(int fd, char* buffer, std::size_t count) override {
    long n = CaptureEnv::read(fd, buffer, count);
    if (database_.count(fd) != 0) {
      ++reads;
      bytes += n;
    }
    return n;
  }
  long readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) override {
    long n = CaptureEnv::readAt(fd, offset, buffer, count);
    if (database_.count(fd) != 0) {
      ++positionedReads;
      bytes += n;
    }
    return n;
  }
  int reads = 0, positionedReads = 0;
  long bytes = 0;

 private:
  std::set<int> database_;
};

std::string callsignOf(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "DB%04d", i);
  return text;
}

// 5000 stations, each linked to the next and the one before: 9998 links.
class FullDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    e.useDataDirectory(dir);
    std::vector<StationRecord> stations;
    std::vector<LinkRecord> links;
    for (int i = 1; i <= 5000; ++i) {
      stations.push_back(station(callsignOf(i)));
      if (i > 1) links.push_back(link({i, i - 1}));
      if (i < 5000) links.push_back(link({i, i + 1}));
    }
    fst = fstBytes(stations, links);
    writeDatabase(dir, fst, "", StationSources{callsignOf(3210) + ",Somewhere,first,last\r\n", ""});
    e.conversation.queryText = callsignOf(3210) + "   ";
  }
  TempDir dir;
  CountingEnv counting;
  TestEngine e;
  std::string fst;
};

TEST_F(FullDatabase, AStationReportReadsAFewRecordsNotTheFile) {
  ASSERT_TRUE(loadStationDatabase(e.session));
  EXPECT_EQ(counting.positionedReads, 1);  // the counts
  EXPECT_EQ(stationReport(e.session), ReportOutcome::answered);
  const std::string answer = counting.take();
  EXPECT_NE(answer.find(callsignOf(3209) + "    JN48AA"), std::string::npos) << answer;
  EXPECT_NE(answer.find(callsignOf(3211) + "    JN48AA"), std::string::npos) << answer;
  EXPECT_EQ(counting.reads, 0);
  // Two halving searches of some 13 probes each, the station's records,
  // one block of its run of links and the two partners.
  EXPECT_LE(counting.positionedReads, 33);
  EXPECT_LT(counting.bytes, 5000) << "of " << fst.size();
}

TEST_F(FullDatabase, AConversationReadsTheFileOnceAtItsLoad) {
  e.settings.runMode = RunMode::resident;
  ASSERT_TRUE(loadStationDatabase(e.resident));
  EXPECT_EQ(counting.reads + counting.positionedReads, 2);  // the counts, then the records
  EXPECT_EQ(counting.bytes, static_cast<long>(4 + fst.size()));
  EXPECT_EQ(stationReport(e.resident), ReportOutcome::answered);
  EXPECT_EQ(counting.reads + counting.positionedReads, 2);
}

}  // namespace
