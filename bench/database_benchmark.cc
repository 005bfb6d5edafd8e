// The station database at its limits (5000 station records, 10000 link
// records): loading, a record read, the two halving searches, and the
// highest message number of the language file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_data_dir.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/stations/database_loader.h"

namespace {

LimitDataNames* useLimitData() {
  LimitDataNames* names = nullptr;
  const std::string& directory = benchDataDirectory(&names);
  resetZelvanor();
  zelvanor.dataDirectory = directory;
  zelvanor.stnFileName = directory + "Zelvanor.STN";
  zelvanor.lnkFileName = directory + "Zelvanor.LNK";
  zelvanor.currentLanguage = "G";
  return names;
}

void loadDatabase(benchmark::State& state) {
  useLimitData();
  for (auto _ : state) benchmark::DoNotOptimize(loadStationDatabase());
}

// Every record of the database in turn.
void readStationAll(benchmark::State& state) {
  useLimitData();
  loadStationDatabase();
  int n = 1;
  for (auto _ : state) {
    readStation(n, zelvanor.database.stationA);
    benchmark::DoNotOptimize(zelvanor.database.stationA);
    n = n % zelvanor.database.stationCount + 1;
  }
}

std::string padded(std::string callsign) { return callsign + std::string(9 - callsign.size(), ' '); }

// Every callsign of the database in turn, a station with three records
// among them; and a key that is not there.
void findStationPresent(benchmark::State& state) {
  useLimitData();
  loadStationDatabase();
  std::vector<std::string> keys;
  for (int n = 1; n <= zelvanor.database.stationCount; n += 7) {
    readStation(n, zelvanor.database.stationA);
    keys.push_back(zelvanor.database.stationA.callsign.str());
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findStation(keys[i]));
    i = (i + 1) % keys.size();
  }
}

void findStationAbsent(benchmark::State& state) {
  useLimitData();
  loadStationDatabase();
  const std::string key = padded("DB0AAB-9");
  for (auto _ : state) benchmark::DoNotOptimize(findStation(key));
}

void findFirstLinkAll(benchmark::State& state) {
  useLimitData();
  loadStationDatabase();
  int s = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findFirstLink(s));
    s = s % zelvanor.database.stationCount + 1;
  }
}

void messageText237(benchmark::State& state) {
  useLimitData();
  for (auto _ : state) benchmark::DoNotOptimize(messageText(237));
}

BENCHMARK(loadDatabase)->Unit(benchmark::kMicrosecond);
BENCHMARK(readStationAll);
BENCHMARK(findStationPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(findStationAbsent)->Unit(benchmark::kMicrosecond);
BENCHMARK(findFirstLinkAll);
BENCHMARK(messageText237)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
