// The sample network compiled at build time decodes to what its lists say.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/dos_path.h"
#include "common/little_endian.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "zelvanor/stations/station_records.h"

namespace {

// Counts the lines that hold more than spaces and carriage returns, including a last line without
// a line feed. The text "a\n \r\n#b" gives 2, or 1 when comments are skipped.
int countLines(const std::string& text, bool skipComments) {
  int count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // Without a further line feed, end is npos and the length becomes huge; substr cuts it down to
    // the rest of the text.
    std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (line.find_first_not_of(" \r") == std::string::npos) continue;
    // The blank test above must come first: it ensures that a character other than a space exists,
    // so the index is valid.
    if (skipComments && line[line.find_first_not_of(' ')] == '#') continue;
    ++count;
  }
  return count;
}

}  // namespace

TEST(SampleDatabase, DecodesToTheSampleNetwork) {
  const std::string dir = SAMPLE_DATA_DIR;
  std::string fst = readWholeFile(dir + "/Zelvanor.FST");
  ASSERT_GE(fst.size(), 4u);
  const auto* bytes = reinterpret_cast<const unsigned char*>(fst.data());
  int stations = getI16(bytes, 0);
  int links = getI16(bytes, 2);
  EXPECT_EQ(stations, countLines(readWholeFile(sourcePath("data/Zelvanor.STN")), false));
  // Each line of the link list becomes two link records, hence the factor. Comment lines are
  // skipped only for this list, since the station list can hold none.
  EXPECT_EQ(links, 2 * countLines(readWholeFile(sourcePath("data/Zelvanor.LNK")), true));
  // Two 16-bit counts, then 48 bytes for each station record and 25 for each link record: 2
  // stations and 2 links would make 4 + 96 + 50 = 150 bytes. The size must match exactly before
  // the loops below compute offsets from the counts.
  ASSERT_EQ(fst.size(), 4u + 48u * static_cast<std::size_t>(stations) + 25u * static_cast<std::size_t>(links));

  std::map<std::string, int> firstRecord;
  std::string previous;
  std::set<std::string> callsigns;
  for (int n = 1; n <= stations; ++n) {
    StationRecord r = decodeStationRecord(bytes + 4 + 48 * (n - 1));
    ASSERT_EQ(r.callsign.size(), 9u);
    // Records are sorted by callsign. Equal neighbours are allowed because a station may have
    // several records.
    EXPECT_LE(previous, r.callsign);
    previous = r.callsign;
    // emplace leaves an existing entry alone, so the map keeps the lowest record number of each
    // callsign.
    firstRecord.emplace(r.callsign, n);
    EXPECT_EQ(r.frequency.size(), 9u);
    EXPECT_EQ(r.locator.size(), 6u);
  }
  // The map's size is the number of different callsigns, not of records.
  EXPECT_GE(firstRecord.size(), 30u);
  EXPECT_LE(firstRecord.size(), 60u);

  int previousFrom = 0;
  for (int k = 1; k <= links; ++k) {
    LinkRecord link = decodeLinkRecord(bytes + 4 + 48 * stations + 25 * (k - 1));
    ASSERT_GE(link.fromStation, 1);
    ASSERT_LE(link.toStation, stations);
    EXPECT_LE(previousFrom, link.fromStation);
    previousFrom = link.fromStation;
    StationRecord to = decodeStationRecord(bytes + 4 + 48 * (link.toStation - 1));
    // A link must point to the first record of its station: if a callsign fills records 5 and 6, a
    // link to 6 fails here.
    EXPECT_EQ(firstRecord[to.callsign.str()], link.toStation);
  }

  // zelvanor takes the database only when it is newer than both lists.
  auto database = fileTimeStamp(dir + "/Zelvanor.FST");
  ASSERT_TRUE(database);
  EXPECT_GT(*database, *fileTimeStamp(dir + "/Zelvanor.STN"));
  EXPECT_GT(*database, *fileTimeStamp(dir + "/Zelvanor.LNK"));
}
