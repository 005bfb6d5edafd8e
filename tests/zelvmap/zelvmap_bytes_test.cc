// The exact bytes of zelvmap's SVG and GeoJSON. The sample network's
// documents are kept beside this test in golden/ (an intended change shows
// there as a diff: run the test with ZELVMAP_UPDATE_GOLDEN=1 to write them
// anew and review the diff); a generated network of the database's full size
// (5000 station records, 5000 link lines) with shared and missing locators,
// every station kind, link state and baud class (zelvcomp's checks
// allowing) is pinned by checksums. The file times are fixed, so the
// database date in the heading is too.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/zelvmap/zelvmap_fixture.h"

namespace {

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

void setTime(const TempDir& dir, const char* name, long seconds) {
  struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimes(dir.file(name).c_str(), times), 0) << name;
}

// The database from 2021-06-01, its lists a minute older.
void fixTimes(const TempDir& dir) {
  setTime(dir, "Zelvanor.STN", 1622505600);
  setTime(dir, "Zelvanor.LNK", 1622505600);
  setTime(dir, "Zelvanor.FST", 1622505660);
}

std::string letters(int n, int count) {
  std::string s(static_cast<std::size_t>(count), 'A');
  for (int i = count - 1; i >= 0; --i, n /= 26) s[static_cast<std::size_t>(i)] = static_cast<char>('A' + n % 26);
  return s;
}

// 5000 station records: 4000 stations, every fourth with a second
// frequency record; every 31st shares the locator of the one before, every
// 97th has none.
std::vector<std::string> generatedStations(std::vector<std::string>& calls) {
  std::vector<std::string> lines;
  std::string previousLocator = "JO40AA";
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int i = 0; i < 4000; ++i) {
    std::string call = (i % 3 == 0 ? "DB0" : i % 3 == 1 ? "OE1" : "F5") + letters(i, 3);
    calls.push_back(call);
    // Drawn from the last character to the first (one after the other: the
    // order in which a call's arguments are worked out is the compiler's).
    const std::uint32_t sub2 = next(24), sub1 = next(24), square2 = next(10), square1 = next(10), field2 = next(5),
                        field1 = next(5);
    char locator[8];
    std::snprintf(locator, sizeof locator, "%c%c%u%u%c%c", static_cast<char>('I' + field1),
                  static_cast<char>('K' + field2), square1, square2, static_cast<char>('A' + sub1),
                  static_cast<char>('A' + sub2));
    std::string loc = i % 97 == 3 ? "" : i % 31 == 30 ? previousLocator : locator;
    previousLocator = loc.empty() ? previousLocator : loc;
    char line[160];
    std::snprintf(line, sizeof line, "%s,%d,9%d%02d,%d,%d,%d,%d.%03d,%d,N%d,%s,Site %d,Remark %d", call.c_str(), i % 5,
                  i % 10, i % 12 + 1, i % 4, i % 3, i % 2, 144 + i % 300, i % 1000, i % 2 ? 1200 : 9600, i % 1000,
                  loc.c_str(), i, i);
    lines.push_back(line);
    if (i % 4 == 0) lines.push_back(call + ",,,,,,438.200,9600,M" + std::to_string(i % 1000) + ",,,");
  }
  return lines;
}

// 5000 link lines between stations a short and a long way apart, in every
// state and baud class.
std::vector<std::string> generatedLinks(const std::vector<std::string>& calls) {
  static constexpr int kBauds[] = {0, 1200, 2400, 9600, 19200, 300};
  std::vector<std::string> lines;
  const int n = static_cast<int>(calls.size());
  for (int i = 0; i < 5000; ++i) {
    int a = i % n, b = (i < n ? a + 1 + i % 5 : a * 7 + 13) % n;
    if (a == b) b = (b + 1) % n;
    char line[96];
    std::snprintf(line, sizeof line, "%s,%s,%d,%d,9011,%d,%d,%d", calls[static_cast<std::size_t>(a)].c_str(),
                  calls[static_cast<std::size_t>(b)].c_str(), i % 3, i % 4, kBauds[i % 6], i % 8, 5 + i % 40);
    lines.push_back(line);
  }
  return lines;
}

struct Pinned {
  std::vector<std::string> arguments;
  std::uint64_t checksum;
  std::size_t size;
};

void expectPinned(const std::string& data, const std::vector<Pinned>& documents) {
  for (const Pinned& d : documents) {
    ProgramResult r = runZelvmap(data, d.arguments);
    ASSERT_EQ(r.exitCode, 0) << joined(d.arguments) << r.errors;
    EXPECT_EQ(r.output.size(), d.size) << joined(d.arguments);
    EXPECT_EQ(fnv1a(r.output), d.checksum) << joined(d.arguments) << std::hex << " 0x" << fnv1a(r.output);
  }
}

// The documents of the sample network against their golden files.
TEST(ZelvmapBytes, TheSampleNetworksDocumentsAreTheGoldenFiles) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  fixTimes(dir);
  struct Golden {
    std::vector<std::string> arguments;
    const char* file;
  } documents[] = {
      {{"--svg"}, "sample.svg"},
      {{"--svg", "--route", "DB0QST", "db0qpa", "DB0QUL", "DB0QLA/DB0QSR", "NOSUCH"}, "sample-route.svg"},
      {{"--geojson"}, "sample.geojson"},
      {{"--svg", "--live", sourcePath("tests/zelvmap/fixtures/live.json")}, "sample-live.svg"},
      {{"--geojson", "--live", sourcePath("tests/zelvmap/fixtures/live.json")}, "sample-live.geojson"},
  };
  const bool update = std::getenv("ZELVMAP_UPDATE_GOLDEN") != nullptr;
  for (const Golden& d : documents) {
    ProgramResult r = runZelvmap(data, d.arguments);
    ASSERT_EQ(r.exitCode, 0) << joined(d.arguments) << r.errors;
    const std::string path = sourcePath(std::string("tests/zelvmap/golden/") + d.file);
    if (update) {
      writeWholeFile(path, r.output);
      continue;
    }
    EXPECT_TRUE(r.output == readWholeFile(path)) << d.file << " differs; diff it against the output of zelvmap "
                                                  << joined(d.arguments);
  }
}

TEST(ZelvmapBytes, AFullSizeNetworksDocumentsAreAsPublished) {
  TempDir dir;
  std::vector<std::string> calls;
  std::vector<std::string> stations = generatedStations(calls);
  std::string data = compiledNetwork(dir, stations, generatedLinks(calls));
  fixTimes(dir);
  expectPinned(data, {
                         {{"--svg"}, 0x7734c1ed37723207ull, 985707},
                         {{"--svg", "--route", calls[0], calls[1999]}, 0xf49756dad397579eull, 985878},
                         {{"--geojson"}, 0xd1c44ef5397e90b6ull, 2852172},
                     });
  // The page's data (its script and style may change on their own): the
  // stations, links and every station's report.
  ProgramResult page = runZelvmap(data, {"--html"});
  ASSERT_EQ(page.exitCode, 0) << page.errors;
  const std::string networkData =
      between(page.output, "<script type=\"application/json\" id=\"network-data\">", "</script>");
  EXPECT_EQ(networkData.size(), 2604868u);
  EXPECT_EQ(fnv1a(networkData), 0xbc928e8a4691bc16ull) << std::hex << " 0x" << fnv1a(networkData);
}

}  // namespace
