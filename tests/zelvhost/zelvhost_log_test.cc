// zelvhost's log: a time on every line, the events of a service, the
// plug-in's own words, reopening after a rotation, and start-up errors.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/zelvhost/host_fixture.h"

namespace {

// Splits at the newlines and leaves them out: for "a\nb\n", at goes from 0 to 2 to 4, which is the
// size, so the result is "a" and "b" with no empty line after them. An empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Three users take the host through the events to be found: one is refused, one quits, and one is
// still at the prompt when the host stops. The log is read after the stop, so the closing lines
// are in it too.
TEST(ZelvhostLog, EveryEventOnALineWithItsTime) {
  TempDir dir;
  writeResidentData(dir);
  {
    RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
    int port = host.port();
    TcpUser refused(port);
    refused.readUntil("Callsign: ");
    // The "/" makes each of these an invalid callsign, and the third refusal closes the
    // connection, which is what the read after the loop waits for.
    for (const char* bad : {"x/1\r\n", "x/2\r\n", "x/3\r\n"}) refused.send(bad);
    refused.readUntil("");
    TcpUser user(port);
    user.readUntil("Callsign: ");
    user.send("DL1ABC\r\nq\r\n");
    user.readUntil("");
    // This end has to be in the log before the host is stopped, so that the conversation has its
    // own reason, quit, and not that of the stop.
    ASSERT_TRUE(host.logHas("conversation end: DL1ABC"));
    TcpUser leaving(port);
    leaving.readUntil("Callsign: ");
    leaving.send("G4XYZ\r\n");
    leaving.readUntil(" >");
    EXPECT_EQ(host.stop(), 0);
  }
  std::vector<std::string> lines = linesOf(dir.read("log"));
  // regex_match has to cover the whole line, so a line without time, offset, process number or
  // text fails. So does a message spread over two lines, as its second line would have no prefix.
  const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d zelvhost\[\d+\]: .+)");
  for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
  // Each pattern starts at the ": " that closes the prefix and ends in $, so extra words after a
  // message fail it. Ports, durations and paths differ from run to run and are left open. The
  // order of the events is not checked.
  const std::vector<std::regex> events = {
      std::regex(R"(: service start: mode tcp, listen 127\.0\.0\.1:0, max-users 20, max-logins 10 \(3 per peer\), call DB0BOX, charset utf-8, telnet, idle 20 min, login-timeout 60 s, call-timeout 30 s, data .*, program .*/zelvanor$)"),
      std::regex(R"(: connection from 127\.0\.0\.1:\d+$)"),
      std::regex(R"(: login refused for 127\.0\.0\.1:\d+: three invalid callsigns$)"),
      std::regex(R"(: conversation start: DL1ABC from 127\.0\.0\.1:\d+$)"),
      std::regex(R"(: conversation end: DL1ABC from 127\.0\.0\.1:\d+ after \d+ s: quit$)"),
      std::regex(R"(: conversation end: G4XYZ from 127\.0\.0\.1:\d+ after \d+ s: service stopping$)"),
      std::regex(R"(: service stop$)"),
  };
  for (const std::regex& event : events) {
    bool found = false;
    for (const std::string& l : lines) found = found || std::regex_search(l, event);
    EXPECT_TRUE(found) << dir.read("log");
  }
}

// The plug-in is a script that writes one line to standard error and exits with 1 without
// attaching. The user is told a general sentence, while the log gets the script's own words, the
// exit code and the end of the conversation.
TEST(ZelvhostLog, ADisconnectAndAPlugInsOwnWordsWhenItFails) {
  TempDir dir;
  writeResidentData(dir);
  dir.write("failing.sh", "#!/bin/sh\necho 'zelvanor: cannot read /srv/x/Zelvanor.FST: Permission denied' >&2\nexit 1\n");
  chmod(dir.file("failing.sh").c_str(), 0755);
  RunningHost host(dir, {"--", dir.file("failing.sh")});
  TcpUser user(host.port());
  user.readUntil("Callsign: ");
  user.send("DL1ABC\r\n");
  EXPECT_EQ(user.readUntil(""), "The service is not available.\r\n<closed>");
  EXPECT_TRUE(host.logHas(": plug-in: zelvanor: cannot read /srv/x/Zelvanor.FST: Permission denied"));
  EXPECT_TRUE(host.logHas("plug-in program ended without attaching (exit code 1)"));
  EXPECT_TRUE(host.logHas("conversation end: DL1ABC from 127.0.0.1:"));
}

// A conversation that ends at once (an out-of-date database) has the
// plug-in's reason in the log, from its standard error.
TEST(ZelvhostLog, APlugInsReasonWhenTheConversationEndsAtOnce) {
  TempDir dir;
  writeResidentData(dir);
  // The first entry is the access time, the second the modification time. An hour ahead makes
  // Zelvanor.STN newer than Zelvanor.FST, and that is what puts the database out of date.
  timespec later[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file("Zelvanor.STN").c_str(), later, 0), 0);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  TcpUser user(host.port());
  user.readUntil("Callsign: ");
  user.send("DL1ABC\r\n");
  EXPECT_TRUE(user.readUntil("").ends_with("<closed>"));
  // The log is read once, below, so the end line has to be there first. Without it find would give
  // npos, the largest value, and the check that the reason comes earlier would prove nothing.
  ASSERT_TRUE(host.logHas("conversation end: DL1ABC"));
  std::string log = dir.read("log");
  std::size_t reason = log.find(": plug-in: zelvanor: " + dir.file("Zelvanor.FST"));
  EXPECT_NE(reason, std::string::npos) << log;
  EXPECT_LT(reason, log.find("conversation end: DL1ABC")) << log;
}

TEST(ZelvhostLog, SighupReopensTheLogAfterARename) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  int port = host.port();
  TcpUser early(port);
  early.readUntil("Callsign: ");
  early.send("DL1ABC\r\n");
  early.readUntil(" >");
  // The conversation began before, in a process of its own: the main
  // process passes the signal on, and that process reopens the log too.
  ASSERT_TRUE(host.logHas("conversation start: DL1ABC"));
  std::smatch user;
  // The match refers to characters of the string searched, so the text is kept in a named string
  // that lives as long as the match. user[1] is the "zelvhost[number]" of the process that serves
  // DL1ABC.
  const std::string before = dir.read("log");
  ASSERT_TRUE(std::regex_search(before, user, std::regex(R"((zelvhost\[\d+\]): conversation start: DL1ABC)")));
  // A process that has the file open goes on writing to it under its new name, so its lines reach
  // a new "log" only once it has reopened.
  ASSERT_EQ(rename(dir.file("log").c_str(), dir.file("log.1").c_str()), 0);
  kill(host.pid(), SIGHUP);
  ASSERT_TRUE(host.logHas("zelvhost[" + std::to_string(host.pid()) + "]: log reopened"));
  // Both processes must have reopened before the user quits. If the conversation's process still
  // had the old file, its end line would go to log.1 and fail the last check.
  ASSERT_TRUE(host.logHas(user[1].str() + ": log reopened"));
  early.send("q\r\n");
  early.readUntil("");
  TcpUser later(port);
  later.readUntil("Callsign: ");
  EXPECT_TRUE(host.logHas("connection from 127.0.0.1:"));
  EXPECT_TRUE(host.logHas("conversation end: DL1ABC"));
  std::string old = dir.read("log.1");
  EXPECT_EQ(old.find("log reopened"), std::string::npos) << old;
  EXPECT_EQ(old.find("conversation end"), std::string::npos) << old;
}

TEST(ZelvhostStartUp, ErrorsNameWhatAndWhyAndEndWithStatusOne) {
  TempDir dir;
  dir.makeDirectory("empty");
  int taken = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, so the system picks a free one and getsockname tells
  // which. The socket stays open until the cases are done, which keeps the port in use for the
  // case that asks for it.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
  std::string port = std::to_string(ntohs(address.sin_port));
  dir.write("bad.conf", "call = DB0BOX\nlisten = 127.0.0.1:1\nusers = 5\n");
  dir.write("nocall.conf", "call = NOCALL\nlisten = 127.0.0.1:0\n");
  dir.write("nocall-unset.conf", "listen = 127.0.0.1:0\n");
  const std::vector<std::string> tcp = {"--listen", "127.0.0.1:0", "--call", "DB0BOX"};
  // Puts the common options in front: with({"--log", f}) gives --listen and --call with their
  // values, then --log and f. The list is taken by value, so it can be extended and returned.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), tcp.begin(), tcp.end());
    return more;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;     // after "zelvhost: "
    std::string log;        // the file of --log that must name it too
    bool toStderr = true;   // under --stdio standard error is nobody's: only the log has it
  };
  const Case cases[] = {
      {with({"--log", dir.file("no/such.log")}),
       "cannot open the log " + dir.file("no/such.log") + ": No such file or directory", ""},
      {with({"--data", dir.file("empty")}),
       "the data directory " + dir.file("empty") + " holds no station database (Zelvanor.FST)", ""},
      {with({"--data", dir.file("none")}),
       "cannot open the data directory " + dir.file("none") + ": No such file or directory", ""},
      {{"--listen", "127.0.0.1:" + port, "--call", "DB0BOX", "--", "/bin/true"},
       "cannot listen on 127.0.0.1 port " + port + ": Address already in use", ""},
      {{"--listen", "0.0.0.0:0", "--call", "DB0BOX"}, "--listen 0.0.0.0 is not a loopback address; add --public", ""},
      {{"--config", dir.file("bad.conf")}, dir.file("bad.conf") + ":3: unknown key: users", ""},
      // Without a plug-in program the plug-in socket is needed.
      {tcp, "no plug-in socket: neither ZELVHOST nor XDG_RUNTIME_DIR is set", ""},
      // The own callsign: never served unset or as the placeholder.
      {{"--listen", "127.0.0.1:0", "--log", dir.file("nocall-1.log"), "--", "/bin/true"},
       "no own callsign: give --call MYCALL", "nocall-1.log"},
      {{"--listen", "127.0.0.1:0", "--call", "nocall", "--", "/bin/true"},
       "--call NOCALL: give the station's callsign", ""},
      {{"--config", dir.file("nocall.conf"), "--log", dir.file("nocall-2.log"), "--", "/bin/true"},
       "the own callsign is NOCALL: set call to the station's callsign in " + dir.file("nocall.conf"), "nocall-2.log"},
      {{"--config", dir.file("nocall-unset.conf"), "--", "/bin/true"},
       "no own callsign: set call to the station's callsign in " + dir.file("nocall-unset.conf"), ""},
      {{"--stdio", "DL1ABC", "--call", "DB0BOX", "--data", dir.file("empty"), "--log", dir.file("log"), "--",
        "/bin/true"},
       "the data directory " + dir.file("empty") + " holds no station database (Zelvanor.FST)", "log", false},
  };
  for (const Case& c : cases) {
    ProgramResult result = runProgram(ProgramRun{"zelvhost", c.arguments, {}, dir.path(), {}, {}});
    EXPECT_EQ(result.exitCode, 1) << c.errors;
    EXPECT_EQ(result.errors, c.toStderr ? "zelvhost: " + c.errors + "\n" : "");
    EXPECT_EQ(result.output, "");
    if (!c.log.empty()) {
      EXPECT_TRUE(dir.read(c.log).ends_with("]: " + c.errors + "\n")) << dir.read(c.log);
    }
  }
  close(taken);
  // A new log is for the log group to read, whatever the umask.
  struct stat status {};
  // The stdio case is the one that creates this file, so the check depends on that case being run.
  // The mask drops the file type bits and leaves the permissions.
  ASSERT_EQ(stat(dir.file("log").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(ZelvhostStartUp, HelpVersionAndAWrongCommandLine) {
  ProgramResult version = runProgram(ProgramRun{"zelvhost", {"--version"}, {}, "/", {}, {}});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "zelvhost (zelvanor suite) " SUITE_VERSION "\n");
  ProgramResult help = runProgram(ProgramRun{"zelvhost", {"--help"}, {}, "/", {}, {}});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.output.starts_with("usage: zelvhost --listen ADDRESS:PORT")) << help.output;
  for (const char* option : {"--config FILE", "--charset", "--max-users", "--idle", "--public", "--telnet"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  // --listen is the last argument, so there is no value for it to take. A wrong command line ends
  // with status 2, where the start-up failures above end with 1.
  ProgramResult wrong = runProgram(ProgramRun{"zelvhost", {"--listen"}, {}, "/", {}, {}});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.errors, "zelvhost: --listen needs a value\nTry 'zelvhost --help'.\n");
}

}  // namespace
