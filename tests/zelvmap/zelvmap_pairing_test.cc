// Link records are paired into one link per pair of stations whatever the
// order of the link table, as a plain pairing of the records does (the
// first record of a pair names its ends and its baud, every record of the
// pair is counted, a link of a station to itself or to no station is left
// out).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fst_bytes.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/zelvmap/zelvmap_fixture.h"

namespace {

struct Record {
  int from, to, baud;
};

// Five records in callsign order; DB0BBB has two (records 2 and 3).
const char* const kCallsigns[] = {"DB0AAA", "DB0BBB", "DB0BBB", "DB0CCC", "DB0DDD"};

std::string database(const TempDir& dir, const std::vector<Record>& records) {
  std::vector<StationRecord> stations;
  for (const char* call : kCallsigns) {
    StationRecord s;
    s.callsign = std::string(call) + std::string(9 - std::string(call).size(), ' ');
    s.locator = "JN58SE";
    s.frequency = "  144.800";
    stations.push_back(s);
  }
  std::vector<LinkRecord> links;
  for (const Record& r : records) {
    LinkRecord l;
    l.fromStation = static_cast<std::int16_t>(r.from);
    l.toStation = static_cast<std::int16_t>(r.to);
    l.linkValue = r.baud;
    links.push_back(l);
  }
  for (const char* name : {"Zelvanor.E", "Zelvanor.SPK"}) dir.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
  dir.write("Zelvanor.STN", "DB0AAA,0,9501,0,0,0,144.800,1200,,JN58SE,,\r\n");
  dir.write("Zelvanor.LNK", "");
  dir.age("Zelvanor.STN", 100);
  dir.age("Zelvanor.LNK", 100);
  dir.write("Zelvanor.FST", fstBytes(stations, links));
  return dir.path();
}

// "FROM TO BAUD RECORDS" of each link, in the order the GeoJSON lists them.
std::vector<std::string> linksOf(const std::string& geojson) {
  std::vector<std::string> out;
  auto field = [&](std::size_t at, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    std::size_t begin = geojson.find(key, at) + key.size();
    std::size_t end = geojson.find_first_of(",}", begin);
    std::string value = geojson.substr(begin, end - begin);
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return value;
  };
  for (std::size_t at = geojson.find("\"feature\":\"link\""); at != std::string::npos;
       at = geojson.find("\"feature\":\"link\"", at + 1))
    out.push_back(field(at, "from") + " " + field(at, "to") + " " + field(at, "baud") + " " + field(at, "records"));
  return out;
}

// The plain pairing: records in table order, a pair by its two callsigns.
std::vector<std::string> expectedLinks(const std::vector<Record>& records) {
  std::vector<std::pair<std::pair<std::string, std::string>, std::pair<int, int>>> links;
  std::map<std::pair<std::string, std::string>, std::size_t> byPair;
  for (const Record& r : records) {
    if (r.from < 1 || r.from > 5 || r.to < 1 || r.to > 5) continue;
    std::string a = kCallsigns[r.from - 1], b = kCallsigns[r.to - 1];
    if (a == b) continue;
    auto key = std::minmax(a, b);
    auto [it, fresh] = byPair.try_emplace({key.first, key.second}, links.size());
    if (fresh) links.push_back({{a, b}, {r.baud, 0}});
    ++links[it->second].second.second;
  }
  std::vector<std::string> out;
  for (const auto& [ends, fields] : links)
    out.push_back(ends.first + " " + ends.second + " " + std::to_string(fields.first) + " " +
                  std::to_string(fields.second));
  return out;
}

}  // namespace

TEST(ZelvmapPairing, AnyOrderOfTheLinkTableGivesThePlainPairing) {
  // In station order: repeats, both directions, a station's second record,
  // a link to itself (records 2 and 3), one to no station, one-way links.
  const std::vector<Record> ordered = {{1, 2, 1200}, {1, 4, 9600}, {1, 2, 2400}, {2, 3, 300}, {3, 1, 4800},
                                       {3, 5, 1200}, {4, 1, 19200}, {4, 9, 1200}, {5, 4, 9600}, {5, 2, 300}};
  std::vector<std::vector<Record>> tables = {ordered, {}, {{2, 1, 1200}}};
  std::vector<Record> reversed(ordered.rbegin(), ordered.rend());
  tables.push_back(reversed);
  std::vector<Record> rotated = ordered;
  std::rotate(rotated.begin(), rotated.begin() + 4, rotated.end());
  tables.push_back(rotated);
  std::vector<Record> laterFirst = ordered;  // in order but for one record of a later station first
  std::swap(laterFirst[0], laterFirst[6]);
  tables.push_back(laterFirst);
  for (std::size_t t = 0; t < tables.size(); ++t) {
    TempDir dir;
    ProgramResult r = runZelvmap(database(dir, tables[t]), {"--geojson"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(linksOf(r.output), expectedLinks(tables[t])) << "table " << t;
  }
}
