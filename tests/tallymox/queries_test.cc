// Command-line forms, the listed calls and their sort, the report lines and
// the text conversions.
#include <gtest/gtest.h>

#include <vector>

#include "tallymox/command_line.h"
#include "common/cp437.h"
#include "tallymox/import_file.h"
#include "tallymox/mybbs_query.h"
#include "tallymox/personal_query.h"
#include "tallymox/shown_text.h"
#include "tests/tallymox/user_record_builder.h"

namespace {

// The rows fit a key of four to six characters for the personal form: "abc" and "abcdefg" give the
// syntax form, "bbbb" a search. The one-letter forms work in lower case alone. Switch letters come
// from the last parameter, with or without a dash and in lower case only, so "b db0pfs" turns on
// all three through the letters of its own key.
TEST(CommandLine, FormsAndSwitches) {
  struct Case {
    std::vector<std::string> parameters;
    QueryForm form;
    const char* key;
    bool p, f, s;
  };
  const Case cases[] = {
      {{}, QueryForm::syntax, "", false, false, false},
      {{"abc"}, QueryForm::syntax, "", false, false, false},
      {{"abcdefg"}, QueryForm::syntax, "", false, false, false},
      {{"B", "db0abc"}, QueryForm::syntax, "", false, false, false},
      {{"C"}, QueryForm::syntax, "", false, false, false},
      {{"dl1abc"}, QueryForm::personal, "DL1ABC", false, false, false},
      {{"dl1\x84"}, QueryForm::personal, "DL1\x84", false, false, false},
      {{"dl1abc", "-f"}, QueryForm::personal, "DL1ABC", false, true, false},
      {{"dl1abc", "x", "-fps"}, QueryForm::personal, "DL1ABC", true, true, true},
      {{"dl1abc", "-f", "x", "y"}, QueryForm::personal, "DL1ABC", false, false, false},
      {{"b"}, QueryForm::myBbs, "", false, false, false},
      {{"b", "DB0ABC"}, QueryForm::myBbs, "DB0ABC", false, false, false},
      {{"b", "db0pfs"}, QueryForm::myBbs, "DB0PFS", true, true, true},
      {{"b", "db0abc", "-PFS"}, QueryForm::myBbs, "DB0ABC", false, false, false},
      {{"b", "db0abc", "-ps"}, QueryForm::myBbs, "DB0ABC", true, false, true},
      {{"b", "db0abc", "f"}, QueryForm::myBbs, "DB0ABC", false, true, false},
      {{"c"}, QueryForm::entryCount, "", false, false, false},
      {{"c", "-pfs"}, QueryForm::entryCount, "", true, true, true},
      {{"bbbb"}, QueryForm::personal, "BBBB", false, false, false},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.parameters);
    // Failures are labelled with the first parameter alone, so the rows starting with "b" share
    // one label.
    std::string shown = c.parameters.empty() ? "(none)" : c.parameters[0];
    EXPECT_EQ(line.form, c.form) << shown;
    EXPECT_EQ(line.searchKey.view(), c.key) << shown;
    EXPECT_EQ(line.switches.showCalls, c.p) << shown;
    EXPECT_EQ(line.switches.writeImportFile, c.f) << shown;
    EXPECT_EQ(line.switches.sortImportList, c.s) << shown;
  }
}

// Calls of four and five bytes are filled with spaces to six, while shorter ones, the empty one
// included, stay as they are.
TEST(CallList, ListedCallsArePaddedAndSortedStably) {
  EXPECT_EQ(listedCall("DL1A"), "DL1A  ");
  EXPECT_EQ(listedCall("DL1AB"), "DL1AB ");
  EXPECT_EQ(listedCall("DL1ABC"), "DL1ABC");
  EXPECT_EQ(listedCall("D1A"), "D1A");
  EXPECT_EQ(listedCall(""), "");

  // The last call is written as two literals because "\x8eA" would be read as one longer hex
  // escape. Bytes must compare as unsigned: 0x8e then sorts after "D", where a signed comparison
  // would put it first. The space (0x20) puts "DL1A  " before "DL1AB ".
  std::vector<std::string> list = {"DL1ABC", "DL1A  ", "DB0", "DB", "\x8e" "A", "DB", "9A1", "DL1AB "};
  sortCallList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"9A1", "DB", "DB", "DB0", "DL1A  ", "DL1AB ", "DL1ABC", "\x8e" "A"}));
}

TEST(PersonalReport, LabelsAreSixteenWideAndThePasswordIsNeverShown) {
  TestUser t;
  t.call = "DL1ABC";
  t.password = "topsecret";
  // CR and LF inside a stored name must come out as "?", or the name could start a line of its own
  // in the report.
  t.name = "Line\r\nimpdel x";
  std::string bytes = t.record();
  UserRecord user = decodeUserRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
  std::vector<std::string> lines = reportLines(user);
  // The checks below index up to 24, so a shorter report has to stop the test here.
  ASSERT_EQ(lines.size(), 25u);
  for (std::size_t i : {2u, 6u, 11u, 15u}) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[0], " Call:          DL1ABC");
  EXPECT_EQ(lines[1], " Name:          Line??impdel x");
  EXPECT_EQ(lines[18], " Password:      (set)");
  EXPECT_EQ(lines[24], " Alter Reject:  ");
  for (const std::string& line : lines) EXPECT_EQ(line.find("topsecret"), std::string::npos);

  t.password.clear();
  bytes = t.record();
  user = decodeUserRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
  EXPECT_EQ(reportLines(user)[18], " Password:      (none)");
}

// A separator is added only where the directory needs one: "out" gets "/", while an empty
// directory or one ending in a backslash gets none. Two dots alone do no harm, but a slash,
// backslash or line feed in the key yields an empty name.
TEST(ImportFileName, KeysThatWouldMakeAPathNameNoScript) {
  EXPECT_EQ(importFileName("out", "DL1ABC"), "out/DL1ABC.IMP");
  EXPECT_EQ(importFileName("C:\\box\\", "DL1ABC"), "C:\\box\\DL1ABC.IMP");
  EXPECT_EQ(importFileName("", "..AB"), "..AB.IMP");
  EXPECT_EQ(importFileName("out", "../AB"), "");
  EXPECT_EQ(importFileName("out", "..\\AB"), "");
  EXPECT_EQ(importFileName("out", "A\nB"), "");
}

TEST(TextConversion, Cp437AsUtf8AndControlCharacters) {
  EXPECT_EQ(cp437ToUtf8("J\x81rgen \x84\x94\x9a\xe1"), "J\xc3\xbcrgen \xc3\xa4\xc3\xb6\xc3\x9c\xc3\x9f");
  // Bytes from 0x80 up become two or three UTF-8 bytes, such as 0xc4 to U+2500 (e2 94 80). DEL, CR
  // and LF pass through unchanged; replacing control characters is left to shownText.
  EXPECT_EQ(cp437ToUtf8("\xc4\xb3\xdb\xff\x7f\r\n"), "\xe2\x94\x80\xe2\x94\x82\xe2\x96\x88\xc2\xa0\x7f\r\n");
  EXPECT_EQ(shownText("a\rb\nc\x1b[2J\x7f\x81"), "a?b?c?[2J?\x81");
}

}  // namespace
