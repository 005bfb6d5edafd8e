// The halving search for the first link of a station over link entries
// 0..n+1, whatever holds them: the database's records (findFirstLink) or
// the copy the route search keeps of them (searchedLink).
//
// It probes p := round(n / 2), then moves by round(n / step) with step
// doubling (round: halves away from zero) and gives up once n / step < 0.5;
// a hit walks back to the first of the entries that start at the station.
// Some log2(n) + 2 probes, each a call of `fromStationOf(k, from)`, which
// sets `from` to the fromStation of entry k, or gives false for an entry it
// cannot give (the last value probed then decides where to go). The walk
// back asks `walkBackOf` in the same way (by default the same function),
// for entries p - 1, p - 2, ... in turn, so that a reader can give the
// run from a block. Gives the link number, 0 when none is found; always
// ends.
#pragma once

#include <cstdint>

#include "common/text.h"

template <typename FromStationOf, typename WalkBackOf>
std::int16_t firstLinkSearch(int n, int station, FromStationOf fromStationOf, WalkBackOf walkBackOf) {
  if (station < 1) return 0;  // no station; the spare entries start at 0 too
  auto halvedStep = [n](std::int64_t step) {
    return roundHalfAway(static_cast<double>(n) / static_cast<double>(step));
  };
  std::int16_t from = 0;
  auto startsAt = [&](auto& of, std::int64_t k) {
    return k >= 0 && k <= n + 1 && of(static_cast<int>(k), from) && from == station;
  };
  std::int64_t step = 2;
  std::int64_t p = halvedStep(step);
  for (;;) {
    if (startsAt(fromStationOf, p)) {
      while (p > 1 && startsAt(walkBackOf, p - 1)) --p;
      return static_cast<std::int16_t>(p);
    }
    step *= 2;
    p += from > station ? -halvedStep(step) : halvedStep(step);
    if (static_cast<double>(n) / static_cast<double>(step) < 0.5) return 0;
  }
}

template <typename FromStationOf>
std::int16_t firstLinkSearch(int n, int station, FromStationOf fromStationOf) {
  return firstLinkSearch(n, station, fromStationOf, fromStationOf);
}
