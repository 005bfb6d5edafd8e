/*
 * Checks that the program name is skipped, that arguments are split at blanks and tabs, and that
 * an empty one adds no word.
 */
#include "zelvanor/service/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, ArgumentsAreTheBlankSeparatedWords) {
  char program[] = "zelvanor";
  char first[] = "DB0ABC";
  char spaced[] = "  x \tDL1ABC ";
  char empty[] = "";
  char* argv[] = {program, first, spaced, empty, nullptr};
  EXPECT_EQ(splitArguments(4, argv), (std::vector<std::string>{"DB0ABC", "x", "DL1ABC"}));
  EXPECT_TRUE(splitArguments(1, argv).empty());
}
