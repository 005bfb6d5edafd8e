// The loader and the two halving searches over small databases written
// with the record codec.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/directory_lock.h"
#include "tests/support/capture_env.h"
#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/station_fixtures.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"

namespace {

class Database : public ::testing::Test {
 protected:
  void SetUp() override {
    e.useDataDirectory(dir);
  }
  bool load(const std::string& fst) {
    writeDatabase(dir, fst);
    return loadStationDatabase(e.session);
  }
  TempDir dir;
  CaptureEnv capture;
  TestEngine e;
};

// zelvcomp --into takes the data directory's lock exclusively to put a new
// set in place: a query keeps it shared while its database is in use (its
// Zelvanor.STN is read later), a resident load gives it back at once.
TEST_F(Database, ALoadHoldsTheSetLockAsLongAsAQueryUsesIt) {
  ASSERT_TRUE(load(fstBytes({station("DB0AAA")}, {})));
  DirectoryLock writer;
  EXPECT_EQ(writer.take(dir.path(), DirectoryLock::Kind::exclusive, false), EWOULDBLOCK);
  e.database = StationDatabase{};
  EXPECT_EQ(writer.take(dir.path(), DirectoryLock::Kind::exclusive, false), 0);
  writer.release();

  e.settings.runMode = RunMode::resident;
  ASSERT_TRUE(loadStationDatabase(e.resident));
  EXPECT_EQ(writer.take(dir.path(), DirectoryLock::Kind::exclusive, false), 0);
}

// Adding 100 keeps the number at three digits for the sizes used here, so text order equals number
// order: 0 gives DB100 and 39 gives DB139. The halving search depends on sorted records.
std::string callsignNumber(int i) {
  std::string text = "DB" + std::to_string(100 + i);
  return text;
}

// Stations 1..count, callsign i repeated `copies(i)` times, in order.
std::vector<StationRecord> sortedStations(int distinct, int (*copies)(int)) {
  std::vector<StationRecord> records;
  for (int i = 0; i < distinct; ++i)
    for (int c = 0; c < copies(i); ++c) records.push_back(station(callsignNumber(i)));
  return records;
}

// Takes at most nine characters; a longer callsign would wrap the unsigned subtraction.
std::string padded(const std::string& callsign) { return callsign + std::string(9 - callsign.size(), ' '); }

TEST_F(Database, FindStationFindsTheFirstRecordOfEveryCallsign) {
  int (*patterns[])(int) = {
      [](int) { return 1; },
      [](int i) { return i % 3 == 0 ? 3 : 1; },
      [](int i) { return 1 + i % 2; },
      [](int i) { return i == 0 ? 4 : 1; },
  };
  for (auto copies : patterns) {
    for (int distinct = 0; distinct <= 40; ++distinct) {
      auto records = sortedStations(distinct, copies);
      ASSERT_TRUE(load(fstBytes(records, {}))) << distinct;
      for (std::size_t p = 0; p < records.size(); ++p) {
        if (p > 0 && records[p - 1].callsign == records[p].callsign) continue;
        EXPECT_EQ(findStation(e.session, records[p].callsign), static_cast<int>(p + 1))
            << records[p].callsign << " of " << records.size();
      }
      // Absent keys: before the first, between two, after the last.
      for (const char* absent : {"AA0AAA", "DB100A", "DB5", "ZZ9ZZZ"})
        EXPECT_EQ(findStation(e.session, padded(absent)), 0) << absent << " of " << records.size();
    }
  }
}

TEST_F(Database, FindStationKeyForms) {
  ASSERT_TRUE(load(fstBytes({station("DB0AAA"), station("DB0BBB"), station("DB0BBB"), station("DB0BBB"),
                             station("DB0CCC")},
                            {})));
  EXPECT_EQ(findStation(e.session, "db0bbb   "), 2);  // upper-cased before the search
  EXPECT_EQ(findStation(e.session, "DB0BBB"), 0);     // without its padding
  EXPECT_EQ(findStation(e.session, "DB0AAA   "), 1);
  EXPECT_EQ(findStation(e.session, "DB0CCC   "), 5);
  EXPECT_EQ(findStation(e.session, ""), 0);
}

TEST_F(Database, FindFirstLinkFindsTheFirstLinkOfEveryStation) {
  for (int stations = 1; stations <= 30; ++stations) {
    for (int variant = 0; variant < 3; ++variant) {
      std::vector<LinkRecord> links;
      std::vector<int> first(static_cast<std::size_t>(stations) + 1, 0);
      for (int s = 1; s <= stations; ++s) {
        int count = (s + variant) % 3;  // 0, 1 or 2 links
        for (int c = 0; c < count; ++c) {
          if (c == 0) first[static_cast<std::size_t>(s)] = static_cast<int>(links.size()) + 1;
          links.push_back(link({s, 1}));
        }
      }
      std::vector<StationRecord> records;
      for (int s = 0; s < stations; ++s) records.push_back(station(callsignNumber(s)));
      ASSERT_TRUE(load(fstBytes(records, links)));
      for (int s = 1; s <= stations; ++s)
        EXPECT_EQ(findFirstLink(e.database, s), first[static_cast<std::size_t>(s)]) << s << " of " << links.size();
      EXPECT_EQ(findFirstLink(e.database, 0), 0);
      EXPECT_EQ(findFirstLink(e.database, stations + 1), 0);
    }
  }
}

TEST_F(Database, LinkEntriesHaveSparesAtBothEnds) {
  ASSERT_TRUE(load(fstBytes({station("DB0AAA"), station("DB0BBB")}, {link({1, 2}), link({2, 1})})));
  LinkRecord l;
  for (int spare : {0, 3}) {
    l.fromStation = 9;
    ASSERT_TRUE(e.database.readLink(spare, l)) << spare;
    EXPECT_EQ(l.fromStation, 0) << spare;
  }
  ASSERT_TRUE(e.database.readLink(2, l));
  EXPECT_EQ(l.toStation, 1);
  l.toStation = 7;
  EXPECT_FALSE(e.database.readLink(4, l));
  EXPECT_FALSE(e.database.readLink(-1, l));
  EXPECT_EQ(l.toStation, 7);
  EXPECT_EQ(findFirstLink(e.database, 1), 1);
  EXPECT_EQ(stationRecordOffset(2), 4 + 48);
}

TEST_F(Database, EmptyDatabaseFindsNothing) {
  ASSERT_TRUE(load(fstBytes({}, {})));
  EXPECT_EQ(findStation(e.session, "?"), 0);
  EXPECT_EQ(findStation(e.session, "DB0AAA   "), 0);
  EXPECT_EQ(findFirstLink(e.database, 1), 0);
}

TEST_F(Database, ReadStationOutsideTheDatabaseLeavesTheBuffer) {
  ASSERT_TRUE(load(fstBytes({station("DB0AAA"), station("DB0BBB", "  145.200")}, {})));
  StationRecord destination = station("KEPT");
  readStation(e.session, 0, destination);
  readStation(e.session, 3, destination);
  EXPECT_EQ(destination.callsign, padded("KEPT"));
  readStation(e.session, 2, destination);
  EXPECT_EQ(destination.callsign, padded("DB0BBB"));
  EXPECT_EQ(destination.frequency, "  145.200");
}

// A conversation holds its records: a file written over in place,
// replaced by a rename or cut short changes nothing until the next load,
// which sees the file as it is then, whole, or keeps this one.
TEST_F(Database, AHeldLoadKeepsItsRecordsUntilTheNextLoad) {
  e.settings.runMode = RunMode::resident;
  writeDatabase(dir, fstBytes({station("DB0AAA"), station("DB0BBB")}, {link({1, 2})}));
  ASSERT_TRUE(loadStationDatabase(e.resident));
  const std::string fst = dir.file("Zelvanor.FST");
  LinkRecord l;
  dir.write("Zelvanor.FST", fstBytes({station("DB0AAA"), station("DB0XXX")}, {link({2, 1})}));
  readStation(e.resident, 2, e.conversation.stationA);
  EXPECT_EQ(e.conversation.stationA.callsign, padded("DB0BBB"));
  dir.write("new.FST", fstBytes({station("DB0AAA"), station("DB0YYY")}, {link({2, 1})}));
  std::filesystem::rename(dir.file("new.FST"), fst);
  readStation(e.resident, 2, e.conversation.stationB);
  EXPECT_EQ(e.conversation.stationB.callsign, padded("DB0BBB"));
  std::filesystem::resize_file(fst, 10);
  EXPECT_EQ(findStation(e.resident, padded("DB0BBB")), 2);
  ASSERT_TRUE(e.database.readLink(1, l));
  EXPECT_EQ(l.toStation, 2);

  EXPECT_FALSE(loadStationDatabase(e.resident));
  EXPECT_EQ(findStation(e.resident, padded("DB0BBB")), 2);
  writeDatabase(dir, fstBytes({station("DB0AAA"), station("DB0XXX")}, {link({2, 1})}));
  ASSERT_TRUE(loadStationDatabase(e.resident));
  EXPECT_EQ(findStation(e.resident, padded("DB0BBB")), 0);
  EXPECT_EQ(findStation(e.resident, padded("DB0XXX")), 2);
  ASSERT_TRUE(e.database.readLink(1, l));
  EXPECT_EQ(l.toStation, 1);
}

// A query reads each record when it needs it, from the file it opened: a
// file renamed over it is never seen, one cut short reads nothing more
// (readBuffer keeps what it held), one written over in place gives its new
// records (the numbers in them are checked before they are read).
TEST_F(Database, AQueryReadsItsRecordsFromTheFileItOpened) {
  ASSERT_TRUE(load(fstBytes({station("DB0AAA"), station("DB0BBB")}, {link({1, 2})})));
  const std::string fst = dir.file("Zelvanor.FST");
  dir.write("new.FST", fstBytes({station("DB0AAA"), station("DB0YYY")}, {link({2, 1})}));
  std::filesystem::rename(dir.file("new.FST"), fst);
  readStation(e.session, 2, e.conversation.stationA);
  EXPECT_EQ(e.conversation.stationA.callsign, padded("DB0BBB"));
  EXPECT_EQ(findStation(e.session, padded("DB0YYY")), 0);
  LinkRecord l;
  ASSERT_TRUE(e.database.readLink(1, l));
  EXPECT_EQ(l.toStation, 2);

  ASSERT_TRUE(load(fstBytes({station("DB0AAA"), station("DB0BBB")}, {link({1, 2})})));
  std::filesystem::resize_file(fst, 4 + 48 + 10);
  e.conversation.readBuffer = station("KEPT");  // what a failed read hands on
  readStation(e.session, 2, e.conversation.stationB);
  EXPECT_EQ(e.conversation.stationB.callsign, padded("KEPT"));
  EXPECT_FALSE(e.database.readLink(1, l));
  EXPECT_EQ(findStation(e.session, padded("DB0AAA")), 1);
  EXPECT_EQ(e.conversation.ioError, 0);  // a file that ends is no read error

  ASSERT_TRUE(load(fstBytes({station("DB0AAA"), station("DB0BBB")}, {link({1, 2})})));
  std::string written = fstBytes({station("DB0AAA"), station("DB0XXX")}, {link({1, 2})});
  writeWholeFile(fst, written);  // the same file, cut and written again
  readStation(e.session, 2, e.conversation.stationA);
  EXPECT_EQ(e.conversation.stationA.callsign, padded("DB0XXX"));
}

TEST_F(Database, LimitsAtTheEdge) {
  std::vector<StationRecord> stations(5000, station("DB0AAA"));
  std::vector<LinkRecord> links(10000, link({1, 1}));
  EXPECT_TRUE(load(fstBytes(stations, links)));
  EXPECT_EQ(e.database.stationCount, 5000);
  EXPECT_EQ(e.database.linkCount, 10000);
  EXPECT_EQ(capture.take(), "");
}

TEST_F(Database, FailedLoadKeepsTheEarlierDatabase) {
  ASSERT_TRUE(load(fstBytes({station("DB0AAA")}, {link({1, 1})})));
  EXPECT_FALSE(load(fstBytes(3, 0, {station("DB0AAA")}, {})));
  EXPECT_EQ(capture.take(), "\r\nG17\r\nG18\r\n\r\nG23\r\n");
  EXPECT_EQ(e.database.stationCount, 1);
  EXPECT_EQ(findStation(e.session, padded("DB0AAA")), 1);
}

TEST_F(Database, MemoryShortageIsErrorFiveWithHalfTheLastEntry) {
  const auto entry = static_cast<std::int64_t>(sizeof(LinkRecord));
  struct Case {
    std::int64_t free;
    std::string h;
  } cases[] = {
      {0, "0"},                  // not even entry 0: the highest is -1, halved toward zero
      {50 + 10 * entry, "5"},    // entries 0..10 get memory: h = 10 / 2
      {50 + 11 * entry, "5"},    // entries 0..11: h = 11 / 2
  };
  // Twenty links need 22 table entries, numbers 0 to 21, because of the spare one at either end.
  std::vector<LinkRecord> links(20, link({1, 1}));
  for (const Case& c : cases) {
    capture.fakeFreeMemory = c.free;
    EXPECT_FALSE(load(fstBytes({station("DB0AAA")}, links)));
    // Message 14 holds a placeholder, so the halved entry number appears inside it, as in "G14 5
    // end".
    EXPECT_EQ(capture.take(), "\r\nG13\r\nG14 " + c.h + " end\r\n\r\nG23\r\n") << c.free;
  }
  capture.fakeFreeMemory = 50 + 22 * entry;  // exactly enough for entries 0..21
  EXPECT_TRUE(load(fstBytes({station("DB0AAA")}, links)));
}

// Refuses only the FST and passes other paths on. The file still exists with a good time stamp, so
// the failure comes from opening it.
class FailingOpen : public CaptureEnv {
 public:
  int open(const std::string& path, OpenMode mode) override {
    if (path.ends_with("Zelvanor.FST")) return -EACCES;
    return CaptureEnv::open(path, mode);
  }
};

TEST(DatabaseOpen, UnopenableFileIsErrorThree) {
  TestEngine e;
  TempDir dir;
  e.useDataDirectory(dir);
  writeDatabase(dir, fstBytes({station("DB0AAA")}, {}));
  FailingOpen env;
  EXPECT_FALSE(loadStationDatabase(e.session));
  EXPECT_EQ(env.take(), "\r\nG7\r\n\r\nG23\r\n");
}

TEST_F(Database, TimeStampsMustBeStrictlyNewer) {
  writeDatabase(dir, fstBytes({station("DB0AAA")}, {}));
  dir.age("Zelvanor.FST", 10);  // the same stamp as both sources
  EXPECT_FALSE(loadStationDatabase(e.session));
  EXPECT_EQ(capture.take(), "\r\nG4\r\nG5\r\n\r\nG23\r\n");
  dir.age("Zelvanor.FST", 0);
  dir.age("Zelvanor.LNK", -20);  // link file newer than the database
  EXPECT_FALSE(loadStationDatabase(e.session));
  dir.age("Zelvanor.LNK", 10);
  std::remove(dir.file("Zelvanor.STN").c_str());  // a missing source is not older
  EXPECT_FALSE(loadStationDatabase(e.session));
  capture.take();
}

}  // namespace
