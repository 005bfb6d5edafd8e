/*
 * Checks callsigns, options and the user's side of a link by calling the code directly, without
 * starting zelvhost. The callsign and option tests compare parsed values or exact error texts,
 * many of them row by row from a table. A refused parse leaves its options unset, and
 * inSettingsFile tells a mistake in the --config file from one on the command line. The UserLink
 * tests use a socket pair, with the link at one end and the test as the user at the other.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/zelvhost/callsign.h"
#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/user_link.h"

namespace {

TEST(ZelvhostCallsign, TrimmedInCapitalsWithAnSsidOfZeroToFifteen) {
  const std::pair<const char*, const char*> good[] = {
      {"dl1abc-15", "DL1ABC-15"}, {"DB0ABC", "DB0ABC"}, {" DL1ABC-7 \t", "DL1ABC-7"}, {"g4xyz-0", "G4XYZ-0"}};
  for (const auto& [given, callsign] : good) EXPECT_EQ(checkedCallsign(given), callsign) << given;
  // Where a callsign breaks several rules, the text shows which is applied first: ESC followed by
  // "[" is refused as a control character. DL1ABCD-15 has 10 characters, one too many, while
  // DL1ABC-15 above just fits with 9. A tab is trimmed at the end but refused inside. The literal
  // with \x7F is split because the 1 would otherwise be read as part of the hex number.
  const std::pair<const char*, const char*> bad[] = {
      {"", "No callsign given."},
      {"   ", "No callsign given."},
      {"DL1ABCD-15", "A callsign has at most 9 characters."},
      {"DL1-AB-C", "A callsign has only letters, digits and one \"-\" before the SSID."},
      {"DL1 ABC", "A callsign has only letters, digits and one \"-\" before the SSID."},
      {"D\xE4", "A callsign has only letters, digits and one \"-\" before the SSID."},
      {"-DL1", "A callsign begins with a letter or a digit."},
      {"DL1-", "The SSID after \"-\" is a number from 0 to 15."},
      {"DL1ABC-16", "The SSID after \"-\" is a number from 0 to 15."},
      {"DL1ABC-A", "The SSID after \"-\" is a number from 0 to 15."},
      {"DL1\x1B[A", "A callsign has no control characters."},
      {"DL\x7F" "1", "A callsign has no control characters."},
      {"DL\t1", "A callsign has no control characters."},
  };
  for (const auto& [given, refusal] : bad) {
    CheckedCallsign checked = checkCallsign(given);
    EXPECT_FALSE(checked.callsign) << given;
    EXPECT_EQ(checked.refusal, refusal) << given;
  }
}

TEST(ZelvhostOptions, ModesAndDefaults) {
  ParsedOptions tcp = parseHostOptions({"--listen", "127.0.0.1:4719", "--call", "db0box"});
  ASSERT_TRUE(tcp.options) << tcp.error;
  EXPECT_EQ(tcp.options->listenPort, 4719);
  EXPECT_EQ(tcp.options->ownCallsign, "DB0BOX");
  EXPECT_EQ(tcp.options->endOfLine, "\r\n");
  EXPECT_EQ(tcp.options->charset, Charset::utf8);
  EXPECT_TRUE(tcp.options->telnet);
  EXPECT_EQ(tcp.options->maxUsers, 20);
  EXPECT_EQ(tcp.options->idleMinutes, 20);
  EXPECT_EQ(tcp.options->loginSeconds, 60);
  // TCP mode is accepted without a program, as a plug-in can also attach through a socket. Stdio
  // mode without one is refused, as the table of wrong command lines shows.
  EXPECT_TRUE(tcp.options->program.empty());
  ParsedOptions stdio = parseHostOptions({"--stdio", "dl1abc", "--call", "DB0BOX", "--data", "/d", "--", "zelvanor"});
  ASSERT_TRUE(stdio.options) << stdio.error;
  EXPECT_EQ(stdio.options->userCallsign, "dl1abc");  // checked when the user is served
  EXPECT_EQ(stdio.options->endOfLine, "\r");
  EXPECT_EQ(stdio.options->charset, Charset::cp437);
  EXPECT_FALSE(stdio.options->telnet);
  EXPECT_EQ(stdio.options->program, std::vector<std::string>{"zelvanor"});
}

TEST(ZelvhostOptions, ListenAddresses) {
  struct Case {
    std::vector<std::string> arguments;
    const char* address;  // nullptr: refused
    bool ipv6;
  };
  // Loopback means the whole 127 range, not a single address. IPv6 needs brackets, since without
  // them the port cannot be told from the address. A host name other than localhost is refused
  // even with --public. In the refused rows ipv6 is not compared.
  const Case cases[] = {
      {{"--listen", "localhost:23"}, "127.0.0.1", false},
      {{"--listen", "127.1.2.3:23"}, "127.1.2.3", false},
      {{"--listen", "[::1]:23"}, "::1", true},
      {{"--listen", "0.0.0.0:23"}, nullptr, false},
      {{"--listen", "[::]:23"}, nullptr, true},
      {{"--listen", "192.0.2.1:23", "--public"}, "192.0.2.1", false},
      {{"--listen", "[2001:db8::1]:23", "--public"}, "2001:db8::1", true},
      {{"--listen", "::1:23"}, nullptr, false},
      {{"--listen", "example.org:23", "--public"}, nullptr, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--call", "DB0BOX"});
    ParsedOptions parsed = parseHostOptions(arguments);
    if (c.address == nullptr) {
      EXPECT_FALSE(parsed.options) << c.arguments[1];
      continue;
    }
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->listenAddress, c.address);
    EXPECT_EQ(parsed.options->listenIpv6, c.ipv6);
  }
  EXPECT_EQ(parseHostOptions({"--listen", "0.0.0.0:23", "--call", "DB0BOX"}).error,
            "--listen 0.0.0.0 is not a loopback address; add --public");
}

TEST(ZelvhostOptions, WrongCommandLinesAreRefused) {
  // Each row is complete but for one mistake, so that the refusal can be put down to it: a port
  // above 65535, two modes at once, a limit of 0, a word where a number belongs.
  const std::vector<std::vector<std::string>> wrong = {
      {"--listen", "127.0.0.1:99999", "--call", "DB0BOX"},
      {"--listen", "127.0.0.1:1", "--stdio", "DL1ABC", "--call", "DB0BOX", "--", "p"},
      {"--stdio", "DL1ABC", "--call", "DB0BOX"},  // no program
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--eol", "crcr"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--charset", "ebcdic"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--max-users", "0"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--idle", "soon"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--login-timeout", "-1"},
      {"--listen", "127.0.0.1:1", "--call", "DB0BOX", "--frobnicate"},
  };
  for (const auto& arguments : wrong) {
    ParsedOptions parsed = parseHostOptions(arguments);
    EXPECT_FALSE(parsed.options) << arguments.back();
    EXPECT_FALSE(parsed.inSettingsFile);
  }
}

TEST(ZelvhostConfig, EveryKeyAndTheCommandLineWins) {
  TempDir dir;
  // The comment, the empty line and the spaces around the data directory must not reach the
  // options. The program line is split at its space into two arguments, and the callsign comes out
  // in capitals.
  dir.write("zelvhost.conf",
            "# the host of DB0BOX\n"
            "listen = 127.0.0.2:4719\n"
            "call = db0box\n"
            "  data = /var/lib/zelvanor  \n"
            "own-locator = JO62QM\n"
            "log = /var/log/zelvhost.log\n"
            "\n"
            "call-from-input = yes\n"
            "eol = lf\n"
            "charset = latin1\n"
            "telnet = yes\n"
            "max-users = 50\n"
            "idle = 5\n"
            "login-timeout = 30\n"
            "public = no\n"
            "stdio = no\n"
            "program = /usr/bin/zelvanor --quiet\n");
  ParsedOptions file = parseHostOptions({"--config", dir.file("zelvhost.conf")});
  ASSERT_TRUE(file.options) << file.error;
  const HostOptions& o = *file.options;
  EXPECT_EQ(o.listenAddress, "127.0.0.2");
  EXPECT_EQ(o.listenPort, 4719);
  EXPECT_EQ(o.ownCallsign, "DB0BOX");
  EXPECT_EQ(o.dataDirectory, "/var/lib/zelvanor");
  EXPECT_EQ(o.ownLocator, "JO62QM");
  EXPECT_EQ(o.logFile, "/var/log/zelvhost.log");
  EXPECT_TRUE(o.callFromInput);
  EXPECT_EQ(o.endOfLine, "\n");
  EXPECT_EQ(o.charset, Charset::latin1);
  EXPECT_TRUE(o.telnet);
  EXPECT_EQ(o.maxUsers, 50);
  EXPECT_EQ(o.idleMinutes, 5);
  EXPECT_EQ(o.loginSeconds, 30);
  EXPECT_FALSE(o.publicListen);
  EXPECT_EQ(o.program, (std::vector<std::string>{"/usr/bin/zelvanor", "--quiet"}));

  // --max-users stands before --config and still wins, so the order of the arguments does not
  // decide. --stdio overrides the file's listen, though both on one command line are refused. The
  // program after "--" replaces the file's as a whole, so --quiet is gone, while the callsign, not
  // given here, stays.
  ParsedOptions both = parseHostOptions({"--max-users", "3", "--config", dir.file("zelvhost.conf"), "--stdio",
                                         "DL1ABC", "--charset", "utf-8", "--", "/bin/other"});
  ASSERT_TRUE(both.options) << both.error;
  EXPECT_EQ(both.options->mode, ServeMode::stdio);
  EXPECT_EQ(both.options->maxUsers, 3);
  EXPECT_EQ(both.options->charset, Charset::utf8);
  EXPECT_EQ(both.options->program, std::vector<std::string>{"/bin/other"});
  EXPECT_EQ(both.options->ownCallsign, "DB0BOX");
}

TEST(ZelvhostConfig, TheSampleFileIsValidAndNamesEveryKey) {
  std::string sample = sourcePath("tools/zelvhost/zelvhost.conf.example");
  ParsedOptions parsed = parseHostOptions({"--config", sample});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->program, std::vector<std::string>{"/usr/bin/zelvanor"});
  std::string text = readWholeFile(sample);
  // The newline before the key and the " = " after it demand a line that really sets it, so one
  // commented out with "#" does not count. The list is kept by hand: a new key is checked once it
  // is added here.
  for (const char* key : {"listen", "public", "stdio", "call", "program", "data", "own-locator", "log", "charset",
                          "eol", "telnet", "call-from-input", "max-users", "max-logins", "max-logins-per-peer", "idle",
                          "login-timeout", "call-timeout"})
    EXPECT_NE(text.find("\n" + std::string(key) + " = "), std::string::npos) << key;
}

TEST(ZelvhostConfig, ABadLineIsNamed) {
  TempDir dir;
  const std::pair<const char*, const char*> cases[] = {
      {"call = DB0BOX\nport = 23\n", ":2: unknown key: port"},
      {"call = DB0BOX\n\nmax-users = many\n", ":3: --max-users takes a number from 1 to 10000"},
      {"telnet = maybe\n", ":1: telnet takes yes or no"},
      {"just words\n", ":1: expected key = value: just words"},
      {"config = other.conf\n", ":1: unknown key: config"},
      {"data =\n", ":1: data needs a value"},
  };
  for (const auto& [content, error] : cases) {
    dir.write("bad.conf", content);
    ParsedOptions parsed = parseHostOptions({"--config", dir.file("bad.conf"), "--listen", "127.0.0.1:1"});
    EXPECT_FALSE(parsed.options);
    EXPECT_TRUE(parsed.inSettingsFile);
    EXPECT_EQ(parsed.error, dir.file("bad.conf") + error);
  }
  ParsedOptions missing = parseHostOptions({"--config", dir.file("none.conf")});
  EXPECT_EQ(missing.error, "cannot read the settings file " + dir.file("none.conf") + ": No such file or directory");
}

class ZelvhostUserLink : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
  void TearDown() override {
    close(ends[0]);
    close(ends[1]);
  }
  // Takes what has arrived without waiting and gives an empty string when there is nothing.
  // Several writes come back joined, up to 4096 bytes.
  std::string sent() {
    char buffer[4096];
    ssize_t n = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
  }
  int ends[2];
};

TEST_F(ZelvhostUserLink, LinesEndAtCrLfCrLfOrCrNulAndAreCutAt255) {
  // The lengths 7 and 5 are given because a string made from the literal alone would stop at its
  // first NUL. A NUL right after CR belongs to the line end and is dropped, one inside a line
  // stays. Of the 300 x's, 255 are kept and the other 45 do not become a line of their own. The
  // final z has no line end and is not returned.
  std::string input = "a\rb\nc\r\n\r\n" + std::string(300, 'x') + std::string("\rend\0\xFF\n", 7) +
                      std::string("d\r\0e\r", 5);
  input.push_back('z');
  ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  // Closing the sending side gives readLine an end of input after the bytes already written;
  // without it the loop would wait for more.
  shutdown(ends[1], SHUT_WR);
  UserLink user(ends[0], ends[0], UserSide{"\n", Charset::cp437, false});
  std::vector<std::string> lines;
  while (std::optional<std::string> line = user.readLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", std::string(255, 'x'), std::string("end\0\xFF", 5),
                                             "d", "e"}));
}

TEST_F(ZelvhostUserLink, PromptOutputReplacesTheCallsignsAndLineEnds) {
  UserLink user(ends[0], ends[0], UserSide{"\r\n", Charset::cp437, false});
  // With 1 as the second argument %c becomes the user's callsign and %y the host's; with 0, as in
  // the next call, %c stays as it is. CR becomes the link's own line end in both.
  user.writeOutput("\rM%c de %y >", 1, "DL1ABC", "DB0BOX");
  user.writeOutput("%c\r", 0, "DL1ABC", "DB0BOX");
  EXPECT_EQ(sent(), "\r\nMDL1ABC de DB0BOX >%c\r\n");
}

TEST_F(ZelvhostUserLink, OutputThatIsNotReadIsQueuedUpToItsBound) {
  UserLink user(ends[0], ends[0], UserSide{"\r\n", Charset::cp437, false});
  std::string line(200, 'x');
  line += '\r';
  int writes = 0;
  // Nothing reads the other end, so the output piles up. The count is a second way out of the
  // loop: 100000 writes are about 20 MB, and getting that far means that no bound took effect. The
  // other end stays open, so the user must not count as gone.
  while (!user.overflowed() && writes < 100000) {
    user.writeOutput(line, 0, {}, {});  // never waits
    ++writes;
  }
  EXPECT_TRUE(user.overflowed());
  EXPECT_FALSE(user.gone());
  EXPECT_LT(writes, 100000);
}

}  // namespace
