// The real telnet client on a pseudo-terminal, as a user types, and a raw
// client that negotiates the way terminal programs do before its callsign.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/zelvhost/host_fixture.h"

namespace {

constexpr const char* kTelnet = "/usr/bin/telnet";

class TelnetOnTerminal {
 public:
  explicit TelnetOnTerminal(int port) {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd : {0, 1, 2}) dup2(slave, fd);
      close(master_);
      close(slave);
      std::string portText = std::to_string(port);
      char* envp[] = {const_cast<char*>("TERM=dumb"), const_cast<char*>("LANG=C.UTF-8"), nullptr};
      execle(kTelnet, kTelnet, "127.0.0.1", portText.c_str(), nullptr, envp);
      _exit(127);
    }
    close(slave);
  }
  ~TelnetOnTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  // What the terminal shows up to and including `until`.
  std::string readUntil(const std::string& until) {
    for (;;) {
      std::size_t at = screen_.find(until, shown_);
      if (at != std::string::npos) {
        std::string seen = screen_.substr(shown_, at + until.size() - shown_);
        shown_ = at + until.size();
        return seen;
      }
      pollfd p{master_, POLLIN, 0};
      char buffer[4096];
      ssize_t n = poll(&p, 1, kSafetyMs) > 0 ? read(master_, buffer, sizeof buffer) : -1;
      if (n <= 0) {
        std::string seen = screen_.substr(shown_) + "<end>";
        shown_ = screen_.size();
        return seen;
      }
      screen_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void type(const std::string& keys) {
    for (char key : keys) {  // one key at a time, as a person types
      if (write(master_, &key, 1) != 1) return;
      usleep(2000);
    }
  }
  int exitCode() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string screen_;
  std::size_t shown_ = 0;
};

const std::string kPrompt = "DL1ABC de DB0BOX >";

TEST(ZelvhostTelnetClient, LoginAStationReportInUtf8ACtrlCAndAFurtherQuery) {
  if (access(kTelnet, X_OK) != 0) GTEST_SKIP() << "telnet is not installed (scripts/install-deps telnet)";
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--own-locator", "JN58SE", "--", programPath("zelvanor")});
  TelnetOnTerminal telnet(host.port());
  EXPECT_NE(telnet.readUntil("Callsign: ").find("Connected to 127.0.0.1."), std::string::npos);
  telnet.type("dl1abc\r");
  EXPECT_TRUE(telnet.readUntil(kPrompt).ends_with("G118\r\n" + kPrompt));
  telnet.type("i c DB0ABC\r");
  std::string report = telnet.readUntil("G119\r\n" + kPrompt);
  EXPECT_NE(report.find("DB0ABC"), std::string::npos) << report;
  EXPECT_NE(report.find("\xC2\xB0"), std::string::npos) << report;  // the degree sign, in UTF-8
  EXPECT_EQ(report.find("\xF8"), std::string::npos) << report;
  // Ctrl-C in the middle of typing: the half line is dropped, a fresh prompt
  // comes, and the conversation goes on.
  telnet.type("i c DB0");
  telnet.type("\x03");
  std::string interrupted = telnet.readUntil(kPrompt);
  EXPECT_EQ(interrupted.find("G99"), std::string::npos) << interrupted;
  telnet.type("i c DB0XYZ\r");
  std::string again = telnet.readUntil("G119\r\n" + kPrompt);
  EXPECT_NE(again.find("DB0XYZ"), std::string::npos) << again;
  telnet.type("q\r");
  std::string end = telnet.readUntil("Connection closed by foreign host.");
  EXPECT_TRUE(end.ends_with("Connection closed by foreign host.")) << end;
  EXPECT_EQ(telnet.exitCode(), 0);
  EXPECT_TRUE(host.logHas("conversation end: DL1ABC"));
  EXPECT_TRUE(host.logHas("s: quit"));
}

TEST(ZelvhostTelnetClient, ATerminalProgramsOpeningNegotiationBeforeTheCallsign) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  TcpUser user(host.port());
  // WILL NAWS, WILL TERMINAL-TYPE, WILL TERMINAL-SPEED, WILL NEW-ENVIRON,
  // DO ECHO, DO SUPPRESS-GO-AHEAD, WILL SUPPRESS-GO-AHEAD, then the window size.
  user.send(std::string("\xFF\xFB\x1F\xFF\xFB\x18\xFF\xFB\x20\xFF\xFB\x27\xFF\xFD\x01\xFF\xFD\x03\xFF\xFB\x03"
                        "\xFF\xFA\x1F\x00\x50\x00\x18\xFF\xF0",
                        30));
  EXPECT_EQ(user.readUntil("Callsign: "), "Callsign: ");
  user.send("DL1ABC\r\0", 8);
  EXPECT_TRUE(user.readUntil(kPrompt).ends_with("G118\r\n" + kPrompt));
  std::string raw = user.raw();
  EXPECT_EQ(raw.find("\xFF\xFD\x03"), 3u);  // our opening: WILL SGA, DO SGA
  for (const char* refusal : {"\xFF\xFE\x1F", "\xFF\xFE\x18", "\xFF\xFE\x20", "\xFF\xFE\x27", "\xFF\xFC\x01"})
    EXPECT_NE(raw.find(refusal), std::string::npos);
  user.send("q\r\n");
  EXPECT_TRUE(user.readUntil("").ends_with("<closed>"));
}

}  // namespace
