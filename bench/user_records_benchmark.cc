// The user-record reader of tallymox over 100,000 records of users.zub:
// the bytes of every record (what the scans compare) and the full decode.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_data_dir.h"
#include "tallymox/user_database.h"

namespace {

std::string usersFile() { return benchDataDirectory() + "mailbox/users.zub"; }

void scanRecords(benchmark::State& state) {
  const std::string file = usersFile();
  for (auto _ : state) {
    UserDatabase users;
    users.open(file);
    long matches = 0;
    while (const unsigned char* record = users.nextRecord()) matches += myBbsOf(record) == "DB0ZZZ";
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(state.iterations() * 100000 * 512);
}

void decodeRecords(benchmark::State& state) {
  const std::string file = usersFile();
  for (auto _ : state) {
    UserDatabase users;
    users.open(file);
    UserRecord user;
    long logins = 0;
    while (users.readNextUser(user)) logins += user.logins;
    benchmark::DoNotOptimize(logins);
  }
  state.SetBytesProcessed(state.iterations() * 100000 * 512);
}

BENCHMARK(scanRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
