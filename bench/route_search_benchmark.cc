// Run time of the route search on the largest database: a long chain with a
// costly side branch at every station (the open list grows to thousands of
// stations), a random mesh, the mesh with costs so coarse that many stations
// tie, and the mesh with every exclusion slot in use. Not a test; run it by
// hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/link_table.h"
#include "tests/support/data_directory.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_search.h"

namespace {

// A link {from, to, cost}.
using Edge = FixtureLink;

void setDatabase(TestEngine& e, int stations, const std::vector<Edge>& edges) {
  setLinkTable(e.database, stations, inTableOrder(linkRecords(edges)));
}

void runSearches(TestEngine& e, benchmark::State& state, int start, int destination) {
  e.conversation.route.routeStartStation = static_cast<std::int16_t>(start);
  e.conversation.route.routeDestinationStation = static_cast<std::int16_t>(destination);
  e.conversation.route.routeEntryCount = 2;
  for (auto _ : state) {
    e.conversation.route.routeLength = 31;
    searchRoute(e.session);
    benchmark::DoNotOptimize(e.conversation.route.routeLength);
  }
}

// Stations 1..2500 in a chain of cost 0, station 2500 + i hanging off
// station i at cost 255: every side station waits in the open list.
void chainWithBranches(benchmark::State& state) {
  TestEngine e;
  std::vector<Edge> edges;
  for (int i = 1; i < 2500; ++i) {
    edges.push_back({i, i + 1, 0});
    edges.push_back({i + 1, i, 0});
  }
  for (int i = 1; i <= 2500; ++i) {
    edges.push_back({i, 2500 + i, 255});
    edges.push_back({2500 + i, i, 255});
  }
  setDatabase(e, 5000, edges);
  runSearches(e, state, 1, 5000);
}

// 5000 links between random pairs, both directions, costs 1 to `maxCost`.
void setRandomMesh(TestEngine& e, int maxCost) {
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> station(1, 5000);
  std::uniform_int_distribution<int> cost(1, maxCost);
  std::vector<Edge> edges;
  for (int i = 0; i < 5000; ++i) {
    int a = station(random), b = station(random), c = cost(random);
    edges.push_back({a, b, c});
    edges.push_back({b, a, c});
  }
  setDatabase(e, 5000, edges);
}

void randomMesh(benchmark::State& state) {
  TestEngine e;
  setRandomMesh(e, 50);
  runSearches(e, state, 1, 4999);
}

// Costs 1 to 3: many stations share the least cost of the open list.
void coarseCostMesh(benchmark::State& state) {
  TestEngine e;
  setRandomMesh(e, 3);
  runSearches(e, state, 1, 4999);
}

// The random mesh with all 48 exclusion slots in use, half of them links.
void meshWithExclusions(benchmark::State& state) {
  TestEngine e;
  setRandomMesh(e, 50);
  RouteRequest& route = e.conversation.route;
  route.routeStartStation = 1;
  route.routeDestinationStation = 4999;
  route.routeEntryCount = kRouteSlots;
  for (std::size_t slot = 3; slot <= kRouteSlots; ++slot) {
    auto station = static_cast<std::int16_t>(100 * slot);
    if (slot % 2 == 0) {
      route.excludedStation[slot] = station;
    } else {
      route.excludedLinkFrom[slot] = station;
      route.excludedLinkTo[slot] = static_cast<std::int16_t>(station + 1);
    }
  }
  for (auto _ : state) {
    route.routeLength = 31;
    searchRoute(e.session);
    benchmark::DoNotOptimize(route.routeLength);
  }
}

BENCHMARK(chainWithBranches)->Unit(benchmark::kMillisecond);
BENCHMARK(randomMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(coarseCostMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(meshWithExclusions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
