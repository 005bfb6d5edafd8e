// What a user sees: the real telnet client on a pseudo-terminal, its screen
// read back as a terminal shows it, and raw clients that refuse our echo or
// never negotiate.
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
#include "zelvanor/core/output_channel.h"

namespace {

// The text a dumb terminal shows for the bytes written to it: CR to the
// start of the line, LF to the next line, BS one column back, a printable
// byte (or a UTF-8 sequence) written over the cell under the cursor.
class Screen {
 public:
  void take(std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\r') {
        column_ = 0;
      } else if (c == '\n') {
        ++row_;
      } else if (c == '\b') {
        if (column_ > 0) --column_;
      } else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && column_ > 0) {
        cell(row_, column_ - 1) += c;  // the rest of a UTF-8 character
      } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
        cell(row_, column_++) = std::string(1, c);
      }
    }
  }
  // The lines, blanks at their ends dropped.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& cells : rows_) {
      std::string line;
      for (const std::string& c : cells) line += c.empty() ? " " : c;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out.push_back(line);
    }
    return out;
  }

 private:
  std::string& cell(std::size_t row, std::size_t column) {
    if (rows_.size() <= row) rows_.resize(row + 1);
    if (rows_[row].size() <= column) rows_[row].resize(column + 1);
    return rows_[row][column];
  }
  std::vector<std::vector<std::string>> rows_;
  std::size_t row_ = 0, column_ = 0;
};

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
      shownScreen_.take(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  }
  std::vector<std::string> lines() const { return shownScreen_.lines(); }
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
  std::string screen_;  // the bytes as they came
  std::size_t shown_ = 0;
  Screen shownScreen_;
};

const std::string kPrompt = "DL1ABC de DB0BOX >";

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The whole session as the screen shows it, line by line: what was typed
// (edited), each answer on a line of its own, no ^M, no ^?.
TEST(ZelvhostTelnetClient, ACleanSessionOnTheScreen) {
  if (access(kTelnet, X_OK) != 0) GTEST_SKIP() << "telnet is not installed (scripts/install-deps telnet)";
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--own-locator", "JN58SE", "--", programPath("zelvanor")});
  TelnetOnTerminal telnet(host.port());
  telnet.readUntil("Callsign: ");
  telnet.type("dl1abx\x7F" "c\r");
  telnet.readUntil(kPrompt);
  telnet.type("i c DB0AB\x7F\x7F" "ABC\r");
  telnet.readUntil("G119\r\n" + kPrompt);
  telnet.type("i c DB0");  // Ctrl-C at the main menu: the half line stays, a fresh prompt
  telnet.type("\x03");
  telnet.readUntil(kPrompt);
  telnet.type("i c\r");  // Ctrl-C at a question: asked again, and the answer answers it
  telnet.readUntil("G100");
  telnet.type("DB0\x03");
  telnet.readUntil("G100");
  telnet.type("DB0XYZ\r");
  telnet.readUntil("G119\r\n" + kPrompt);
  telnet.type("m r s\r");
  telnet.readUntil("G104");
  telnet.type("DB0ABC\r");
  telnet.readUntil("G120\r\n" + kPrompt);
  telnet.type("e\r");
  telnet.readUntil("G106");
  telnet.type("DB0XYZ\r");
  telnet.readUntil("G120\r\n" + kPrompt);
  telnet.type("q\r");
  telnet.readUntil("Connection closed by foreign host.");
  EXPECT_EQ(telnet.exitCode(), 0);
  std::string screen = joined(telnet.lines());
  for (const char* never : {"^M", "^?", "^H"}) EXPECT_EQ(screen.find(never), std::string::npos) << never << screen;
  // Every line typed stands alone after its prompt; the answer begins below it.
  const std::vector<std::string> expected = {
      "Callsign: dl1abc",
      kPrompt + "i c DB0ABC",
      kPrompt + "i c DB0^C",
      kPrompt + "i c",
      "G100DB0^C",
      "G100DB0XYZ",
      kPrompt + "m r s",
      "G104DB0ABC",
      kPrompt + "e",
      "G106DB0XYZ",
      kPrompt + "q",
  };
  std::vector<std::string> lines = telnet.lines();
  std::size_t at = 0;
  for (const std::string& line : expected) {
    while (at < lines.size() && lines[at] != line) ++at;
    EXPECT_LT(at, lines.size()) << "no line \"" << line << "\" in order on the screen:\n" << screen;
  }
  EXPECT_NE(screen.find("\xC2\xB0"), std::string::npos) << screen;  // the degree sign, in UTF-8
  EXPECT_TRUE(host.logHas("s: quit"));
}

// Clients that echo themselves: one that refuses our echo, one that never
// negotiates (a node in front, a raw TCP client). Nothing is echoed; every
// answer begins on a line of its own.
TEST(ZelvhostTelnetClient, ClientsThatRefuseOrNeverNegotiateKeepLineMode) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  for (const std::string& opening : {std::string("\xFF\xFE\x01\xFF\xFD\x03"), std::string()}) {
    SCOPED_TRACE(opening.empty() ? "never negotiates" : "refuses echo");
    TcpUser user(host.port());
    if (!opening.empty()) user.send(opening);
    EXPECT_EQ(user.readUntil("Callsign: "), "Callsign: ");
    user.send("dl1abx\x7F" "c\r\n");
    EXPECT_EQ(user.readUntil(kPrompt), "\r\n" + bannerLine() + "\r\n\r\nG118\r\n" + kPrompt);
    user.send("i c\r\n");
    EXPECT_EQ(user.readUntil("G100"), "\r\nG100");
    user.send("DB0\x03");
    EXPECT_EQ(user.readUntil("G100"), "\r\nG100");
    user.send("DB0ABC\r\n");
    std::string report = user.readUntil("G119\r\n" + kPrompt);
    EXPECT_TRUE(report.starts_with("\r\n")) << report;
    EXPECT_NE(report.find("DB0ABC"), std::string::npos) << report;
    user.send("q\r\n");
    EXPECT_TRUE(user.readUntil("").ends_with("<closed>"));
    std::string raw = user.raw();
    EXPECT_TRUE(raw.starts_with("\xFF\xFB\x01\xFF\xFB\x03" "Callsign: ")) << raw;  // WILL ECHO, WILL SGA
    EXPECT_EQ(raw.find("dl1ab"), std::string::npos) << raw;  // nothing of the typing comes back
  }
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
  EXPECT_EQ(user.readUntil(kPrompt), "DL1ABC\r\n" + bannerLine() + "\r\n\r\nG118\r\n" + kPrompt);
  std::string raw = user.raw();
  for (const char* refusal : {"\xFF\xFE\x1F", "\xFF\xFE\x18", "\xFF\xFE\x20", "\xFF\xFE\x27", "\xFF\xFD\x03"})
    EXPECT_NE(raw.find(refusal), std::string::npos);
  EXPECT_EQ(raw.find("\xFF\xFC\x01"), std::string::npos);  // the echo is ours
  user.send("q\r\n");
  EXPECT_EQ(user.readUntil(""), "q\r\nG117\r\n\r\n<closed>");
}

}  // namespace
