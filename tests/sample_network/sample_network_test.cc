// The shipped sample network through the real program: each kind of query
// gives the answer kept in expected/, byte for byte (code page 437, CR LF),
// so the sample data, the language files and the reports stay in step.
// To accept a changed answer on purpose, run the test with
// SAMPLE_NETWORK_WRITE=1 and review the diff of expected/.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"
#include "tests/support/zelvanor_runs.h"

namespace {

struct Query {
  const char* name;
  std::vector<std::string> arguments;
};

const Query kQueries[] = {
    {"station_db0qam", {"DB0QAM"}},
    {"station_mailbox", {"DB0QBX"}},
    {"locator", {"JN48AB"}},
    {"field", {"JN58"}},
    {"frequency", {"438.325"}},
    {"prefix", {"DB0Q"}},
    {"route", {"DB0QUL", "HB9QCH"}},
    {"route_with_exclusions", {"DB0QUL", "HB9QCH", "OE9XQB", "DB0QRV/DB0QKN"}},
    {"route_to_a_prefix", {"DB0QAM", "OE5X"}},
    {"route_german_trailer", {"DB0QAM", "OE7XQI", "x", "DL1ABC", "y"}},
    {"help", {"/?"}},
};

}  // namespace

TEST(SampleNetwork, EachQueryGivesItsKeptAnswer) {
  const bool write = std::getenv("SAMPLE_NETWORK_WRITE") != nullptr;
  const std::string banner = bannerBlock();
  for (const Query& q : kQueries) {
    SCOPED_TRACE(q.name);
    TempDir cwd;
    ProgramResult result = runZelvanor(SAMPLE_DATA_DIR, q.arguments, {"OWNQTH=JN58SE"}, cwd.path());
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.output.rfind(banner, 0), 0u) << result.output;
    std::string answer = result.output.substr(banner.size());
    std::string path = std::string(EXPECTED_DIR) + "/" + q.name + ".txt";
    if (write) writeWholeFile(path, answer);
    EXPECT_EQ(answer, readWholeFile(path));
  }
}
