/*
 * Checks how the title of a tell request is allowed or refused: single rules and words first, then
 * whole titles against a harkback.chk in a temporary working directory. A title must pass the
 * second-word check, and its command word must satisfy a rule. The last test keeps one check over
 * many requests and counts the opens made through a replaced Env.
 */
#include "tell/check_request.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/env.h"

#include "tests/support/temp_dir.h"

// The number is the least count of letters, and the word must be the beginning of the keyword.
// With "3 DIRECTORY", DI has two letters and fails, while DIRX is long enough but differs at the
// fourth. The comparison here minds case.
TEST(CheckRequest, Rules) {
  struct Case {
    std::string_view rule, word;
    bool allowed;
  } cases[] = {
      {"3 DIRECTORY", "DIR", true},       {"3 DIRECTORY", "DIRE", true},
      {"3 DIRECTORY", "DIRECTORY", true}, {"3 DIRECTORY", "DI", false},
      {"3 DIRECTORY", "DIRX", false},     {"3 DIRECTORY", "DIRECTORYS", false},
      {"1 READ", "R", true},              {"3 directory", "DIR", false},
      {"3 DIRECTORY", "", false},         {"", "DIR", false},
      {"3", "DIR", false},                {"0:LIST", "LIST", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ruleAllows(c.rule, c.word), c.allowed) << c.rule << " / " << c.word;
}

// A second word of one character refuses the title only when a blank follows it: "DIR @ DB0ABC" is
// refused, "DIR X" is not. In "DIR  X" a second blank stands where the word would start.
TEST(CheckRequest, SecondWordAndCommandWord) {
  EXPECT_TRUE(refusedBySecondWord("DIR @ DB0ABC"));
  EXPECT_TRUE(refusedBySecondWord("READ X 12 @ DB0ABC"));
  EXPECT_FALSE(refusedBySecondWord("DIR @DB0ABC"));
  EXPECT_FALSE(refusedBySecondWord("DIR INFO @ DB0ABC"));
  EXPECT_FALSE(refusedBySecondWord("DIR"));
  EXPECT_FALSE(refusedBySecondWord("DIR X"));
  EXPECT_FALSE(refusedBySecondWord("DIR  X"));
  EXPECT_EQ(commandWord("DIR INFO"), "DIR");
  EXPECT_EQ(commandWord("DIR"), "DIR");
  // The word ends at the first blank, so a leading blank leaves it empty.
  EXPECT_EQ(commandWord(" DIR"), "");
}

TEST(CheckRequest, EachRequestMeetsTheRulesFileAsItIsThen) {
  TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  dir.write("harkback.chk", "1 LIST\r\n3 DIRECTORY");
  struct Case {
    std::string_view title;
    bool allowed;
  } cases[] = {
      {"dir info @ DB0ABC", true},  // compared in capitals
      {"DIRECTORY @DB0ABC", true},   // rule on the last line, no line end
      {"DIR @ DB0ABC", false},       // single-character second word
      {"DI INFO @ DB0ABC", false},
      {"DIRX INFO @ DB0ABC", false},
      {"L ALL @ DB0ABC", true},
      {"DIR INFO\rKILL @ DB0ABC", false},  // a control character could split the script line
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(checkRequest(c.title), c.allowed) << c.title;
  dir.write("harkback.chk", "3 READ\r\n");
  EXPECT_FALSE(checkRequest("DIR INFO @ DB0ABC"));
  EXPECT_TRUE(checkRequest("REA 12 @ DB0ABC"));
}

// One check keeps harkback.chk from one request to the next: one read for
// a run of requests, one status call before each, and an edit takes effect
// with the next request.
class CountingOpens : public Env {
 public:
  CountingOpens() { setEnv(this); }
  ~CountingOpens() override { setEnv(nullptr); }
  int open(const std::string& path, OpenMode mode) override {
    ++opens;
    return Env::open(path, mode);
  }
  int opens = 0;
};

TEST(CheckRequest, OneRunReadsTheRulesOnceAndSeesAnEdit) {
  TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  dir.write("harkback.chk", "3 DIRECTORY\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(40));  // the file's times lie behind
  CountingOpens counting;
  RequestCheck check;
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(check.allows("DIR INFO @ DB0ABC"));
  EXPECT_EQ(counting.opens, 1);
  dir.write("harkback.chk", "3 READ\r\n");
  EXPECT_FALSE(check.allows("DIR INFO @ DB0ABC"));
  EXPECT_TRUE(check.allows("REA 12 @ DB0ABC"));
  // Rules already read do not outlive their file; once it is gone, requests are refused.
  std::filesystem::remove(dir.file("harkback.chk"));
  EXPECT_FALSE(check.allows("REA 12 @ DB0ABC"));
}
