// The short number writers of the map's elements give writeFixed's and
// to_chars' bytes on every value, the edges of their short paths included.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/zelvmap/markup_text.h"

TEST(ShortNumbers, TenthsAreWriteFixedsTenths) {
  std::vector<double> values = {0,       0.04,    0.05,     0.95,    9.95,     9.949999999999999, 99.95,  999.95,
                                9999.9,  9999.95, 9999.949, 10000,   -0.04,    -0.05,             -1.25,  0.049999999999999996,
                                1e9,     -1e9,    NAN,      INFINITY, -INFINITY, 5e-324,          99999.49 / 10};
  std::uint64_t seed = 11;
  for (int i = 0; i < 40000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
    values.push_back(unit * 1300 - 20);                                        // the map and a little around it
    values.push_back(std::round(unit * 100000) / 10 + (i % 2 ? 0.05 : -0.05));  // near halves of tenths
  }
  for (double v : values) {
    char expected[kNumberSpace], got[kNumberSpace];
    ASSERT_EQ(std::string(got, writeTenths(got, v)), std::string(expected, writeFixed(expected, v, 1))) << v;
  }
}

TEST(ShortNumbers, IntegersAreToCharsIntegers) {
  std::vector<std::int64_t> values = {INT64_MIN, -10000, -1, 0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 19200, INT64_MAX};
  for (std::int64_t v = -20; v < 12000; v += 1) values.push_back(v);
  for (std::int64_t v : values) {
    char expected[kNumberSpace], got[kNumberSpace];
    char* end = std::to_chars(expected, expected + sizeof expected, v).ptr;
    ASSERT_EQ(std::string(got, writeInteger(got, v)), std::string(expected, end)) << v;
  }
}
