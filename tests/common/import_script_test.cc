/*
 * Tests the wording of the mailbox's import commands, and that text from outside can neither start
 * a command line of its own nor end a message body early.
 */
#include "common/import_script.h"

#include <gtest/gtest.h>

TEST(ImportScript, Lines) {
  EXPECT_EQ(script::sendAs("DL1XY", "DB0ABC", " Tell Response de DB0ABC: DIR"),
            "s DL1XY < DB0ABC Tell Response de DB0ABC: DIR");
  EXPECT_EQ(script::sendBulletin(""), "SB ");
  EXPECT_EQ(script::call("DB0ABC"), "call DB0ABC");
  EXPECT_EQ(script::exportTo("harkback.4", "DIR INFO"), "export harkback.4 DIR INFO");
  EXPECT_EQ(script::start("harkpost"), "o harkpost");
  EXPECT_EQ(script::import("harkpost.imp"), "im harkpost.imp");
  EXPECT_EQ(script::importDelete("harkback.imp"), "impdel harkback.imp");
}

TEST(ImportScript, TextFromOutsideCannotEndALineOrABody) {
  // CR, LF and Ctrl-Z become one blank each, hence the two blanks before "kill".
  EXPECT_EQ(script::commandText("DIR\r\nkill\x1A" "x"), "DIR  kill x");
  EXPECT_EQ(script::commandText("DIR \x84"), "DIR \x84");
  // nnnn alone on a line, in capitals or not and with blanks around it, gets the ">"; a fifth n or
  // another word makes it plain text.
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"nnnn", ">nnnn"},   {"NNNN", ">NNNN"},     {" nNnN ", "> nNnN "},
      {"nnnnn", "nnnnn"},  {"nnnn x", "nnnn x"},  {"", ""},
      {"a\rnnnn", "a nnnn"}, {"text", "text"}, {"nnnn\r", ">nnnn "}, {"\rNNNN", "> NNNN"},
  };
  for (const Case& c : cases) EXPECT_EQ(script::bodyLine(c.in), c.out) << c.in;
}
