// The station database at its limits (5000 station records, 10000 link
// records): loading, a record read, the two halving searches, and the
// highest message number of the language file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_data_dir.h"
#include "tests/support/data_directory.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/stations/database_loader.h"

namespace {

LimitDataNames* useLimitData(TestEngine& e) {
  LimitDataNames* names = nullptr;
  const std::string& directory = benchDataDirectory(&names);
  e.settings.useDataDirectory(directory);
  e.messages.dataDirectory = directory;
  e.messages.currentLanguage = "G";
  return names;
}

void loadDatabase(benchmark::State& state) {
  TestEngine e;
  useLimitData(e);
  for (auto _ : state) benchmark::DoNotOptimize(loadStationDatabase(e.session));
}

// Every record of the database in turn.
void readStationAll(benchmark::State& state) {
  TestEngine e;
  useLimitData(e);
  loadStationDatabase(e.session);
  int n = 1;
  for (auto _ : state) {
    readStation(e.session, n, e.conversation.stationA);
    benchmark::DoNotOptimize(e.conversation.stationA);
    n = n % e.database.stationCount + 1;
  }
}

std::string padded(std::string callsign) { return callsign + std::string(9 - callsign.size(), ' '); }

// Every callsign of the database in turn, a station with three records
// among them; and a key that is not there.
void findStationPresent(benchmark::State& state) {
  TestEngine e;
  useLimitData(e);
  loadStationDatabase(e.session);
  std::vector<std::string> keys;
  for (int n = 1; n <= e.database.stationCount; n += 7) {
    readStation(e.session, n, e.conversation.stationA);
    keys.push_back(e.conversation.stationA.callsign.str());
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findStation(e.session, keys[i]));
    i = (i + 1) % keys.size();
  }
}

void findStationAbsent(benchmark::State& state) {
  TestEngine e;
  useLimitData(e);
  loadStationDatabase(e.session);
  const std::string key = padded("DB0AAB-9");
  for (auto _ : state) benchmark::DoNotOptimize(findStation(e.session, key));
}

void findFirstLinkAll(benchmark::State& state) {
  TestEngine e;
  useLimitData(e);
  loadStationDatabase(e.session);
  int s = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findFirstLink(e.database, s));
    s = s % e.database.stationCount + 1;
  }
}

void messageText237(benchmark::State& state) {
  TestEngine e;
  useLimitData(e);
  for (auto _ : state) benchmark::DoNotOptimize(messageText(e.messages, 237));
}

BENCHMARK(loadDatabase)->Unit(benchmark::kMicrosecond);
BENCHMARK(readStationAll);
BENCHMARK(findStationPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(findStationAbsent)->Unit(benchmark::kMicrosecond);
BENCHMARK(findFirstLinkAll);
BENCHMARK(messageText237)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
