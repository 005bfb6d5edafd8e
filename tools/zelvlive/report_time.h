// Times of the heard list as the reports show them, always in UTC so that a
// report reads the same wherever it is made: "2027-01-03 14:05 UTC" on the
// console, "2027-01-03T14:05:09Z" in JSON. For seconds from 1970 to the end
// of 9999. Pure; cannot fail.
#pragma once

#include <cstdint>
#include <string>

std::string consoleTime(std::int64_t seconds);
std::string isoTime(std::int64_t seconds);
