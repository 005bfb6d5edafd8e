/*
 * Checks that ShortString drops what exceeds its capacity when built, assigned or appended to, and
 * that erase and truncate leave valid text, even from a position past the end.
 */
#include "common/short_string.h"

#include <gtest/gtest.h>

TEST(ShortString, CutsSilentlyOnAssignAndAppend) {
  ShortString<9> call = "DB0ABCDEFGH";
  EXPECT_EQ(call.view(), "DB0ABCDEF");
  call = "DL1";
  call += "ABCDEFGHIJ";
  EXPECT_EQ(call.view(), "DL1ABCDEF");
  call += 'X';
  EXPECT_EQ(call.size(), 9u);
  ShortString<2> code = call;
  EXPECT_EQ(code.view(), "DL");
}

TEST(ShortString, EraseAndTruncateStayInside) {
  Text255 text = "abc def";
  text.erase(0, 4);
  EXPECT_EQ(text.view(), "def");
  text.erase(10, 2);
  text.truncate(1);
  EXPECT_EQ(text.view(), "d");
}
