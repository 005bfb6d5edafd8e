// Telling UTF-8 from code page 437, line by line: only a line that is
// valid UTF-8 beyond ASCII is converted.
#include "tools/zelvcomp/source_encoding.h"

#include <gtest/gtest.h>

// Passes byte strings to decodeSource and compares the text, the converted lines and the number of
// problems. A line is judged as a whole: one malformed sequence keeps all its bytes, even a
// correct \xC3\xBC beside it. A valid character without a code page 437 form becomes "?" and
// raises a problem. A leading byte-order mark is dropped, and bytes from Ctrl-Z on are copied
// unchanged.
TEST(SourceEncoding, OnlyLinesOfValidUtf8AreConverted) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    // Line numbers start at 1. A line whose characters all became "?" is not listed.
    std::vector<int> convertedLines;
    // Counts lines, not characters: three "?" on two lines give 2.
    std::size_t problems;
  };
  const Case cases[] = {
      {"ASCII", "A,B\r\nC\r\n", "A,B\r\nC\r\n", {}, 0},
      {"code page 437 umlauts", "M\x81nchen\r\n\x84\r\n", "M\x81nchen\r\n\x84\r\n", {}, 0},
      {"two-byte UTF-8", "a\nM\xC3\xBCnchen \xC3\x84\n", "a\nM\x81nchen \x8E\n", {2}, 0},
      {"three-byte UTF-8 with a code page 437 form", "\xE2\x96\x88\n", "\xDB\n", {1}, 0},
      {"no-break space", "\xC2\xA0", "\xFF", {1}, 0},
      {"overlong form", "\xC0\x80\xC3\xBC", "\xC0\x80\xC3\xBC", {}, 0},
      {"surrogate", "\xED\xA0\x80\xC3\xBC", "\xED\xA0\x80\xC3\xBC", {}, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xC3\xBC", "\xF4\x90\x80\x80\xC3\xBC", {}, 0},
      {"sequence cut short", "\xC3\xBC\xC3", "\xC3\xBC\xC3", {}, 0},
      {"four-byte UTF-8 without a form", "\xF0\x9F\x93\xA1\n", "?\n", {}, 1},
      {"C1 control without a form", "\xC2\x85", "?", {}, 1},
      {"after Ctrl-Z untouched", "\xC3\xBC\x1A\xC3\x81\x81", "\x81\x1A\xC3\x81\x81", {1}, 0},
      {"byte-order mark, then code page 437", "\xEF\xBB\xBF\x81\n\x81", "\x81\n\x81", {}, 0},
      {"code page 437, then a line of UTF-8", "M\x81nchen\r\nN\xC3\xBCrnberg\r\nx\r\nF\xC3\xBCrth\r\n",
       "M\x81nchen\r\nN\x81rnberg\r\nx\r\nF\x81rth\r\n", {2, 4}, 0},
      {"overlong form on one line, UTF-8 on the next", "\xC0\xBC\xC3\xBC\n\xC3\xBC\n", "\xC0\xBC\xC3\xBC\n\x81\n", {2}, 0},
      {"a line of code page 437 and UTF-8 at once", "\x81 \xC3\xBC\n", "\x81 \xC3\xBC\n", {}, 0},
      {"one problem a line", "\xE2\x82\xAC\xE2\x82\xAC\n\xE2\x82\xAC\n", "??\n?\n", {}, 2},
  };
  for (const Case& c : cases) {
    DecodedSource d = decodeSource(c.bytes);
    EXPECT_EQ(d.text, c.text) << c.what;
    EXPECT_EQ(d.convertedLines, c.convertedLines) << c.what;
    // Only the number of problems is compared, not their wording.
    EXPECT_EQ(d.problems.size(), c.problems) << c.what;
  }
}
