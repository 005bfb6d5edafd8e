// Placeholder fills and what is read of a Zelvanor.STN line.
#include <gtest/gtest.h>

#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/stn_file.h"

// The value replaces the first bracketed span and leaves later ones for another fill, so two
// nested fills of "[a] and [b]" give "x and y". With no bracket the value goes in front; a lone
// "]" has all up to it replaced, and a lone "[" all from it on.
TEST(MessageFill, NumbersAndTexts) {
  struct Case {
    std::string message;
    std::int32_t number;
    std::string expected;
  } cases[] = {
      {"Stations: [n] in all", 42, "Stations: 42 in all"},
      {"[n] stations", -5, "-5 stations"},
      {"no brackets", 7, "7no brackets"},
      {"only] closing", 7, "7 closing"},
      {"open [ without end", 7, "open 7"},
      {"[a] and [b]", 1, "1 and [b]"},
      {"", 0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(fillNumber(c.message, c.number).str(), c.expected) << c.message;
  EXPECT_EQ(fillText(fillText("[a] and [b]", "x"), "y").str(), "x and y");
  // Results stop at 255 characters: 200 + 2 leaves room for 53 of the 100 b's.
  EXPECT_EQ(fillText("[c]", std::string(300, 'v')).size(), 255u);
  EXPECT_EQ(fillText(std::string(200, 'a') + "[c]" + std::string(100, 'b'), "vv").str(),
            std::string(200, 'a') + "vv" + std::string(53, 'b'));
}

// The key is the text before the first comma, padded or cut to nine characters, and all blanks
// without a comma. The remarks are counted from the end of the line: last follows the final comma,
// first lies between the final two, both without leading blanks. With a single comma, first is the
// padded key.
TEST(StnLine, KeyAndRemarks) {
  struct Case {
    std::string line;
    std::string key;
    std::string first;
    std::string last;
  } cases[] = {
      {"DB0ABC,Somewhere,JN48AB,  relay, on the hill", "DB0ABC   ", "relay", "on the hill"},
      {"DB0ABC-10,x,y", "DB0ABC-10", "x", "y"},
      {"DB0ABCDEFG,x,y", "DB0ABCDEF", "x", "y"},
      {"DB0ABC,only", "DB0ABC   ", "DB0ABC   ", "only"},
      {"no comma here", "         ", "no comma here", "no comma here"},
      {",a,b", "         ", "a", "b"},
      {"", "         ", "", ""},
      {"DB0ABC,,", "DB0ABC   ", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stnLineKey(c.line), c.key) << c.line;
    EXPECT_TRUE(stnLineHasKey(c.line, c.key)) << c.line;
    StnRemarks remarks = stnRemarks(c.line);
    EXPECT_EQ(remarks.first, c.first) << c.line;
    EXPECT_EQ(remarks.last, c.last) << c.line;
  }
}

// The station report tells a line's key without forming it: the same answer
// as forming it, for every line against every key.
TEST(StnLine, HasKeyIsTheKeyFormed) {
  const std::string lines[] = {
      "DB0ABC,x,y", "DB0ABC", "DB0ABC   ", "DB0ABCDEF", "DB0ABCDEFG", "DB0ABCDEF,x", "DB0ABCDEFG,x",
      "DB0ABC   x,y", "DB0AB,x", "DB0ABCD,x", "DB0ABC-10,x", ",x", ",", "", "         ", "         ,x",
      "          ,x", "db0abc,x", "DB0\x8E\x99,x", "DB0ABC\r,x", std::string(255, 'D') + ",", "DB0ABC" + std::string(249, ' '),
  };
  // Keys of six and ten characters are here because a nine-character key can't equal them, however
  // alike the text.
  const std::string keys[] = {"DB0ABC   ", "DB0ABCDEF", "DB0ABC-10", "DB0AB    ", "         ",
                              "DB0\x8E\x99    ", "DB0ABC", "DB0ABCDEFG", "DDDDDDDDD"};
  for (const std::string& line : lines)
    for (const std::string& key : keys)
      EXPECT_EQ(stnLineHasKey(line, key), stnLineKey(line) == key) << "[" << line << "] [" << key << "]";
}
