// The prefix listing and the prefix route find the first record of a run
// by a halving search over the sorted records: every size of database,
// runs at its start, in its middle and at its end, several records of one
// station at the edges of a run, and prefixes that sort before, between
// and after the callsigns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/capture_env.h"
#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/station_fixtures.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"

namespace {

class PrefixSearch : public ::testing::Test {
 protected:
  void SetUp() override { e.useDataDirectory(dir); }

  // The callsigns the listing shows for the query (none when it writes nothing).
  std::vector<std::string> listed(const std::string& query) {
    e.conversation.queryText = query + std::string(9 - query.size(), ' ');
    prefixReport(e.session);
    std::string out = capture.take();
    std::vector<std::string> calls;
    std::size_t heading = out.find("\r\n\r\n");
    if (heading == std::string::npos) return calls;
    std::string word;
    for (char c : out.substr(heading + 4) + " ") {
      if (c == ',' || c == ' ' || c == '\r' || c == '\n') {
        if (!word.empty()) calls.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    return calls;
  }

  TempDir dir;
  CaptureEnv capture;
  TestEngine e;
};

// Distinct trimmed callsigns of the records that begin with the prefix.
std::vector<std::string> expected(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& call : calls)
    if (call.starts_with(prefix) && (out.empty() || out.back() != call)) out.push_back(call);
  return out;
}

// Sorted callsigns; DB0B and DK0B have several records.
const std::vector<std::string> all = {"DA0A", "DB0A", "DB0B", "DB0B", "DB0B", "DB0C", "DB1A", "DK0A",
                                      "DK0B", "DK0B", "DK0BA", "DL0A", "OE1A", "OE1B", "OE1B", "SP9Z"};
const std::vector<std::string> queries = {"A", "D", "DA", "DB", "DB0", "DB0B", "DB0BA", "DB1", "DB2",
                                          "DK", "DK0B", "DK0BA", "DL", "O", "OE1B", "SP9Z", "SP9ZZ", "Z"};

TEST_F(PrefixSearch, FindsTheFirstRecordOfEveryRunInEverySizeOfDatabase) {
  for (std::size_t size = 0; size <= all.size(); ++size) {
    std::vector<StationRecord> records;
    for (std::size_t i = 0; i < size; ++i) records.push_back(station(all[i]));
    writeDatabase(dir, fstBytes(records, {}));
    ASSERT_TRUE(loadStationDatabase(e.session));
    for (const std::string& query : queries) {
      std::size_t first = 0;  // the scan from record 1
      while (first < size && !all[first].starts_with(query)) ++first;
      EXPECT_EQ(findFirstWithPrefix(e.session, query), first < size ? static_cast<int>(first) + 1 : 0)
          << query << " in " << size;
    }
  }
}

TEST_F(PrefixSearch, ListsEveryRunOfEverySizeOfDatabase) {
  for (std::size_t size = 0; size <= all.size(); ++size) {
    std::vector<std::string> calls(all.begin(), all.begin() + static_cast<long>(size));
    std::vector<StationRecord> records;
    for (const std::string& call : calls) records.push_back(station(call));
    writeDatabase(dir, fstBytes(records, {}));
    ASSERT_TRUE(loadStationDatabase(e.session));
    for (const std::string& query : queries) {
      EXPECT_EQ(listed(query), expected(calls, query)) << query << " in " << size;
      if (expected(calls, query).empty() && size > 0) {
        // As a walk through every record leaves them: the last record.
        EXPECT_EQ(e.conversation.stationA.callsign, records.back().callsign) << query << " in " << size;
        EXPECT_EQ(e.conversation.readBuffer.callsign, records.back().callsign) << query << " in " << size;
      }
    }
  }
}

}  // namespace
