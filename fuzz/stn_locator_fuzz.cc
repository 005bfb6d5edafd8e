// Fuzzes what zelvanor reads of a Zelvanor.STN line (key and remarks) and the
// locator arithmetic: each line of the input is an STN line, and its first
// bytes a locator paired with the locator of the line before it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/short_string.h"
#include "fuzz/support/fuzz_input.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/stn_file.h"

namespace {

void checkCoordinates(FuzzZelvanor& z, const std::string& locator) {
  Coordinates c = locatorToCoordinates(locator);
  if (std::isfinite(c.longitude)) formatDegreesMinutes(z.messages, c.longitude, false);
  if (std::isfinite(c.latitude)) formatDegreesMinutes(z.messages, c.latitude, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  MemoryEnv memory;
  FuzzZelvanor z;
  setUpZelvanor(z, memory);
  std::string previous = "JN58SE";
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    std::string line(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);

    std::string key = stnLineKey(line).str();
    if (key.size() != 9) __builtin_trap();
    StnRemarks remarks = stnRemarks(line);
    if (remarks.first.size() > 255 || remarks.last.size() > 255) __builtin_trap();

    std::string locator = ShortString<6>(line).str();
    checkCoordinates(z, locator);
    double km = distanceKm(previous, locator);
    if (std::isnan(km)) __builtin_trap();
    if (locator != previous) bearingDegrees(previous, locator);
    formatDistanceBearing(previous, locator);
    previous = locator;

    if (line.size() >= sizeof(double)) {
      double x;
      std::memcpy(&x, line.data(), sizeof x);
      arcCosine(x);
      formatDegreesMinutes(z.messages, x, false);
      formatDegreesMinutes(z.messages, x, true);
    }
  }
  setEnv(nullptr);
  return 0;
}
