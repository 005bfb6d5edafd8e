// The limit data for the micro-benchmarks: written once per benchmark
// program, at 100 % of the limits, into a fresh directory under the system's
// temporary directory (removed at exit).
#pragma once

#include <string>

#include "bench/limit_data.h"

// The directory, ending in "/"; the names are those of LimitDataNames.
const std::string& benchDataDirectory(LimitDataNames** names = nullptr);
