/*
 * Tables of short texts fix which strings read as real numbers and how a nine-character query is
 * classified.
 */
#include "zelvanor/service/query_shape.h"

#include <gtest/gtest.h>

// Leading blanks are accepted, trailing ones are not. A point needs digits on both sides and an
// exponent needs at least one, so "5.", ".5" and "1E" fail.
TEST(QueryShape, RealNumbers) {
  struct Case {
    const char* text;
    bool real;
  } cases[] = {
      {"48", true}, {"0A", false}, {"  ", false}, {"", false}, {"+4", true}, {"-4", true},
      {"5.", false}, {".5", false}, {"145.200", true}, {"1E5", true}, {"1E", false}, {"1e-3", true},
      {" 12", true}, {"12 ", false}, {"4-", false}, {"1.2.3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(readsAsReal(c.text), c.real) << '"' << c.text << '"';
}

// Blank positions count from 1, and 0 means there is none: "438" padded to nine gives 4. The true
// rows for middleDigits have digits as third and fourth characters.
TEST(QueryShape, QueryClassification) {
  struct Case {
    const char* query;  // as queryText: nine characters
    bool middleDigits;
    std::size_t blank;
    bool number;
  } cases[] = {
      {"JN48AB   ", true, 7, false},
      {"JN48     ", true, 5, false},
      {"DB0ABC   ", false, 7, false},
      {"145.200  ", false, 8, true},
      {"145.20   ", false, 7, true},
      {"438      ", false, 4, true},
      {"DL       ", false, 3, false},
      {"145.20000", false, 0, false},  // no blank: reading does not stop at one
      {"1E       ", false, 3, false},
      {"12345678 ", true, 9, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(middleDigitsTest(c.query), c.middleDigits) << c.query;
    EXPECT_EQ(firstBlankPosition(c.query), c.blank) << c.query;
    EXPECT_EQ(readStopsAtBlank(c.query), c.number) << c.query;
  }
}
