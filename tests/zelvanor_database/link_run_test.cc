// A station's run of links read in blocks gives what reading the records
// one at a time gives: the same first link and the same run, at the ends of
// the table, over and across block ends, and in a file cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/capture_env.h"
#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/station_fixtures.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/first_link_search.h"
#include "zelvanor/stations/link_run.h"

namespace {

struct LinkList {
  int first = 0;
  std::vector<int> to;  // the toStation of each link of the run
  bool operator==(const LinkList&) const = default;
};

// The run as a reader of one record at a time finds and reads it.
LinkList recordByRecord(StationDatabase& db, int station) {
  LinkRecord link;
  LinkList run;
  run.first = firstLinkSearch(db.linkCount, station, [&](int k, std::int16_t& from) {
    if (!db.readLink(k, link)) return false;
    from = link.fromStation;
    return true;
  });
  if (run.first == 0) return run;
  for (int k = run.first; db.readLink(k, link) && link.fromStation == station; ++k) run.to.push_back(link.toStation);
  return run;
}

LinkList inBlocks(StationDatabase& db, int station) {
  LinkRun reader(db);
  LinkList run;
  run.first = reader.findFirst(station);
  if (run.first == 0) return run;
  LinkRecord link;
  for (int k = run.first; reader.readLink(k, link) && link.fromStation == station; ++k)
    run.to.push_back(link.toStation);
  return run;
}

struct Layout {
  const char* name;
  int stations;
  int (*linksOf)(int station);  // how many links leave station s
  int cutAfterLink;             // the file ends this many bytes into link record 1 + cut / 25; -1: whole
};

// Each link's toStation is its place in the table, so that a run read out
// of order or from the wrong block shows.
std::string layoutBytes(const Layout& layout, std::vector<int>& firstOf) {
  std::vector<StationRecord> stations;
  std::vector<LinkRecord> links;
  firstOf.assign(static_cast<std::size_t>(layout.stations) + 2, 0);
  for (int s = 1; s <= layout.stations; ++s) {
    stations.push_back(station("DB" + std::to_string(1000 + s)));
    for (int c = 0; c < layout.linksOf(s); ++c) {
      if (c == 0) firstOf[static_cast<std::size_t>(s)] = static_cast<int>(links.size()) + 1;
      links.push_back(link({s, static_cast<int>(links.size()) + 1}));
    }
  }
  return fstBytes(stations, links);
}

class LinkRuns : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { e.useDataDirectory(dir); }
  TempDir dir;
  CaptureEnv capture;
  TestEngine e;
};

TEST_P(LinkRuns, GiveWhatRecordByRecordGives) {
  const Layout& layout = GetParam();
  std::vector<int> firstOf;
  const std::string fst = layoutBytes(layout, firstOf);
  for (DatabaseForm form : {DatabaseForm::byRecord, DatabaseForm::held}) {
    if (layout.cutAfterLink >= 0 && form == DatabaseForm::held) continue;  // held: read before the cut
    SCOPED_TRACE(form == DatabaseForm::held ? "held" : "by record");
    writeDatabase(dir, fst);
    ASSERT_TRUE(loadStationDatabase(e.session, form));
    if (layout.cutAfterLink >= 0) {
      const auto linksStart = 4 + 48 * static_cast<std::uintmax_t>(layout.stations);
      std::filesystem::resize_file(dir.file("Zelvanor.FST"), linksStart + static_cast<std::uintmax_t>(layout.cutAfterLink));
    }
    int cutRuns = 0;  // runs that the cut ends early
    for (int s = 0; s <= layout.stations + 1; ++s) {
      const LinkList expected = recordByRecord(e.database, s);
      EXPECT_EQ(inBlocks(e.database, s), expected) << "station " << s;
      if (s >= 1 && s <= layout.stations && !expected.to.empty() &&
          static_cast<int>(expected.to.size()) < layout.linksOf(s))
        ++cutRuns;
      if (layout.cutAfterLink < 0) {
        EXPECT_EQ(expected.first, firstOf[static_cast<std::size_t>(s)]) << "station " << s;
        EXPECT_EQ(static_cast<int>(expected.to.size()), s <= layout.stations && s > 0 ? layout.linksOf(s) : 0);
      }
    }
    EXPECT_EQ(cutRuns, layout.cutAfterLink < 0 ? 0 : 1);
    EXPECT_EQ(e.database.readError(), 0);
  }
}

// Runs at the first and last links of the table, longer than a block of 64,
// of 63 to 65 records, and all kinds of runs side by side (some cross the
// end of the block that the walk back reads); the file cut in the middle of
// a run, in the middle of a record and at a record's end (after the
// middle of the table, where the search's first probe lies: a cut before it
// leaves every search without a hit).
INSTANTIATE_TEST_SUITE_P(
    Layouts, LinkRuns,
    ::testing::Values(Layout{"first", 40, [](int s) { return s == 1 ? 9 : 1; }, -1},
                      Layout{"last", 40, [](int s) { return s == 40 ? 9 : 1; }, -1},
                      Layout{"longFirst", 20, [](int s) { return s == 1 ? 150 : 2; }, -1},
                      Layout{"longLast", 20, [](int s) { return s == 20 ? 150 : 2; }, -1},
                      Layout{"longMiddle", 21, [](int s) { return s == 11 ? 200 : 3; }, -1},
                      Layout{"aroundABlock", 3, [](int s) { return 62 + s; }, -1},
                      Layout{"mixed", 90, [](int s) { return (s * 7) % 23; }, -1},
                      Layout{"cutInARecord", 21, [](int s) { return s == 20 ? 200 : 3; }, 25 * 199 + 12},
                      Layout{"cutAtARecordEnd", 21, [](int s) { return s == 20 ? 200 : 3; }, 25 * 190},
                      Layout{"cutInAShortRun", 30, [](int s) { return s == 16 ? 9 : 2; }, 25 * 36 + 3}),
    [](const ::testing::TestParamInfo<Layout>& param) { return param.param.name; });

}  // namespace
