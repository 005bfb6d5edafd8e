/*
 * Pins down the edge cases of the text helpers: letter case, character positions, rounding and
 * padding, each as a literal input with its exact result.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/short_string.h"

TEST(Upcase, LettersAndCodePage437Umlauts) {
  // The brace directly follows z in the character table, so it catches a letter range that runs
  // one too far.
  std::string text = "abz\x84\x94\x81\xE1{";
  upcaseText(text);
  EXPECT_EQ(text, "ABZ\x8E\x99\x9A\xE1{");
  EXPECT_EQ(plainUpcase('\x84'), '\x84');
  EXPECT_EQ(plainUpcase('q'), 'Q');
}

TEST(LastCharPos, PositionFromOneOrLength) {
  EXPECT_EQ(lastCharPos('.', "Zelvanor.G"), 9u);
  EXPECT_EQ(lastCharPos('.', "a.b.c"), 4u);
  // Without a match the length comes back, so 3 here could equally mean a match on the last
  // character.
  EXPECT_EQ(lastCharPos('.', "abc"), 3u);
  EXPECT_EQ(lastCharPos('.', ""), 0u);
}

TEST(Round, HalvesAwayFromZero) {
  EXPECT_EQ(roundHalfAway(2.5), 3);
  EXPECT_EQ(roundHalfAway(0.5), 1);
  EXPECT_EQ(roundHalfAway(-0.5), -1);
  EXPECT_EQ(roundHalfAway(2.4999), 2);
}

TEST(Padding, NeverCuts) {
  EXPECT_EQ(padLeft("12", 5), "   12");
  EXPECT_EQ(padLeft("123456", 5), "123456");
  EXPECT_EQ(padRight("ab", 4), "ab  ");
  EXPECT_EQ(withoutBlanks(" a b  c "), "abc");
}

// appendPaddedDecimal writes what padLeft(decimal(...)) gives, after what
// the text holds, and a short text cuts it where it is full.
TEST(Padding, PaddedDecimalAppendsWhatPadLeftGives) {
  struct Case {
    std::int64_t value;
    std::size_t width;
  } cases[] = {{0, 5}, {9600, 7}, {-10000, 5}, {-999, 5}, {123456, 3}, {7, 0}, {INT64_MIN, 24}, {INT64_MAX, 2}};
  for (const Case& c : cases) {
    std::string out = "x";
    appendPaddedDecimal(out, c.value, c.width);
    EXPECT_EQ(out, "x" + padLeft(decimal(c.value), c.width)) << c.value;
  }
  // The padded number is two blanks and 12345; only four places are left after "ab", so the last
  // three digits drop.
  ShortString<6> cut = "ab";
  appendPaddedDecimal(cut, 12345, 7);
  EXPECT_EQ(cut.str(), "ab  12");
}
