#include <gtest/gtest.h>

#include "tools/zelvhost/callsign.h"
#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/user_link.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(ZelvhostCallsign, LettersDigitsAndOneSsidOfAtMostNine) {
  EXPECT_EQ(checkedCallsign("dl1abc-15"), "DL1ABC-15");
  EXPECT_EQ(checkedCallsign("DB0ABC"), "DB0ABC");
  for (const char* bad : {"", "DL1ABCD-15", "DL1-AB-C", "-DL1", "DL1-", "DL1 ABC", "DL1/ABC", "D\xE4"})
    EXPECT_FALSE(checkedCallsign(bad)) << bad;
}

TEST(ZelvhostOptions, ModesAndDefaults) {
  ParsedOptions tcp = parseHostOptions({"--listen", "127.0.0.1:4719", "--call", "db0box"});
  ASSERT_TRUE(tcp.options) << tcp.error;
  EXPECT_EQ(tcp.options->listenPort, 4719);
  EXPECT_EQ(tcp.options->ownCallsign, "DB0BOX");
  EXPECT_EQ(tcp.options->endOfLine, "\r\n");
  EXPECT_TRUE(tcp.options->program.empty());
  ParsedOptions stdio = parseHostOptions({"--stdio", "dl1abc", "--call", "DB0BOX", "--data", "/d", "--", "zelvanor"});
  ASSERT_TRUE(stdio.options) << stdio.error;
  EXPECT_EQ(stdio.options->userCallsign, "dl1abc");  // checked when the user is served
  EXPECT_EQ(stdio.options->endOfLine, "\r");
  EXPECT_EQ(stdio.options->program, std::vector<std::string>{"zelvanor"});
}

TEST(ZelvhostOptions, WrongCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--listen", "0.0.0.0:4719", "--call", "DB0BOX"},  // loopback only
      {"--listen", "127.0.0.1:99999", "--call", "DB0BOX"},
      {"--listen", "127.0.0.1:1", "--stdio", "DL1ABC", "--call", "DB0BOX", "--", "p"},
      {"--listen", "127.0.0.1:1"},
      {"--stdio", "DL1ABC", "--call", "DB0BOX"},  // no program
      {"--stdio", "--call", "DB0BOX", "--", "p"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--eol", "crcr"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--frobnicate"},
  };
  for (const auto& arguments : wrong) EXPECT_FALSE(parseHostOptions(arguments).options) << arguments[0];
}

TEST(ZelvhostUserLink, LinesEndAtCrLfOrCrLfAndAreCutAt255) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  std::string input = "a\rb\nc\r\n\r\n" + std::string(300, 'x') + std::string("\rend\0\xFF\n", 7);
  input.push_back('z');
  ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(ends[1]);
  UserLink user(ends[0], ends[0], "\n");
  std::vector<std::string> lines;
  while (std::optional<std::string> line = user.readLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", std::string(255, 'x'), std::string("end\0\xFF", 5)}));
  close(ends[0]);
}

TEST(ZelvhostUserLink, PromptOutputReplacesTheCallsignsAndLineEnds) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  UserLink user(ends[0], ends[0], "\r\n");
  user.writeOutput("\rM%c de %y >", 1, "DL1ABC", "DB0BOX");
  user.writeOutput("%c\r", 0, "DL1ABC", "DB0BOX");
  char buffer[64];
  ssize_t n = read(ends[1], buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), "\r\nMDL1ABC de DB0BOX >%c\r\n");
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
