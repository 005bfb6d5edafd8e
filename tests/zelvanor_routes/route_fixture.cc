#include "zelvanor/core/banner.h"
#include "tests/zelvanor_routes/route_fixture.h"
#include "zelvanor/core/banner.h"

#include "zelvanor/core/banner.h"
#include <gtest/gtest.h>
#include "zelvanor/core/banner.h"

#include "zelvanor/core/banner.h"
#include <algorithm>
#include "zelvanor/core/banner.h"
#include <cstdint>
#include "zelvanor/core/banner.h"

#include "zelvanor/core/banner.h"
#include "common/text.h"
#include "zelvanor/core/banner.h"
#include "tests/support/fst_bytes.h"
#include "zelvanor/core/banner.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/station_records.h"

namespace {

std::string languageFile() {
  std::string text;
  for (int n = 1; n <= 237; ++n) {
    std::string line = "M" + std::to_string(n);
    if (n == 84) line += "[from]-[to]";
    if (n == 82 || n == 88 || n == 89 || n == 91 || n == 92) line += "[x]";
    text += line + "\r\n";
  }
  return text;
}

}  // namespace

RouteFixture::RouteFixture(const std::vector<FixtureStation>& stations, const std::vector<FixtureLink>& links) {
  dir_.makeDirectory("data");
  dir_.makeDirectory("work");
  std::vector<StationRecord> stationRecords;
  for (const FixtureStation& s : stations) {
    StationRecord record;
    record.callsign = padRight(s.callsign, 9);
    record.updateDate = "0101";
    record.frequency = "  438.200";
    record.shortName = "      ";
    record.locator = s.locator;
    stationRecords.push_back(record);
  }
  std::vector<LinkRecord> linkRecords;
  for (const FixtureLink& l : links) {
    LinkRecord record;
    record.fromStation = static_cast<std::int16_t>(l.from);
    record.toStation = static_cast<std::int16_t>(l.to);
    record.linkCost = static_cast<std::uint8_t>(l.cost);
    record.linkKind = static_cast<std::uint8_t>(l.kind);
    record.linkMode = static_cast<std::uint8_t>(l.mode);
    record.linkStatus = static_cast<std::uint8_t>(l.status);
    record.linkValue = l.value;
    record.linkDate = "0101";
    linkRecords.push_back(record);
  }
  dir_.write("data/Zelvanor.STN", "DB0AAA,x,y\r\n");
  dir_.write("data/Zelvanor.LNK", "\r\n");
  dir_.age("data/Zelvanor.STN", 100);
  dir_.age("data/Zelvanor.LNK", 100);
  dir_.write("data/Zelvanor.FST", fstBytes(stationRecords, linkRecords));
  dir_.write("data/Zelvanor.E", languageFile());
}

void RouteFixture::writeExclusionFile(const std::string& bytes) const { dir_.write("data/Zelvanor.N_V", bytes); }

ProgramResult RouteFixture::run(const std::vector<std::string>& arguments) const {
  ProgramRun run;
  run.program = "zelvanor";
  run.arguments = arguments;
  run.environment = {"ZELVDATA=" + dataDirectory()};
  run.directory = workDirectory();
  return runProgram(run);
}

bool RouteFixture::loadInProcess() const {
  resetZelvanor();
  zelvanor.dataDirectory = dataDirectory() + "/";
  zelvanor.stnFileName = dataDirectory() + "/Zelvanor.STN";
  zelvanor.lnkFileName = dataDirectory() + "/Zelvanor.LNK";
  zelvanor.currentLanguage = "E";
  return loadStationDatabase();
}

void addBothWays(std::vector<FixtureLink>& links, int a, int b, int cost) {
  links.push_back({a, b, cost});
  links.push_back({b, a, cost});
  std::stable_sort(links.begin(), links.end(), [](const FixtureLink& x, const FixtureLink& y) { return x.from < y.from; });
}

std::string startOfOutput() { return "\r\n" + bannerLine() + "\r\n\r\n"; }
