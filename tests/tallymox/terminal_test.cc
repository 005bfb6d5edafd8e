// tallymox on a pseudo-terminal: escape sequences and the tone, code page
// 437 shown as UTF-8, a key press stopping a scan, and the terminal restored
// on every way out. Scans read users.zub from a FIFO, so the test decides
// when records arrive and nothing depends on timing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tallymox/banner.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/tallymox/user_record_builder.h"

namespace {

constexpr tcflag_t kInputModes = ICANON | ECHO;

class OnTerminal : public testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    ASSERT_NE(before_.c_lflag & ICANON, 0u);
    dir.write("tallymox.cfg", "sysop=DL1SYS\r\nsavepfad=out\r\n");
  }
  void TearDown() override {
    if (writer_ >= 0) close(writer_);
    close(master_);
    close(slave_);
  }

  void start(const std::vector<std::string>& arguments, std::vector<std::string> environment = {"TZ=UTC0"}) {
    std::string path = programPath("tallymox");
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      for (int fd : {0, 1, 2}) dup2(slave_, fd);
      if (stdout_ >= 0) dup2(stdout_, 1);
      signal(SIGPIPE, SIG_DFL);  // the test itself ignores it
      close(master_);
      close(slave_);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      std::vector<std::string> args = arguments;
      std::vector<char*> argv{path.data()};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& e : environment) envp.push_back(e.data());
      envp.push_back(nullptr);
      execve(path.c_str(), argv.data(), envp.data());
      _exit(127);
    }
  }

  void drain() {
    char buffer[4096];
    for (long n; (n = read(master_, buffer, sizeof buffer)) > 0;) output_.append(buffer, static_cast<std::size_t>(n));
  }

  // Polls `condition` while collecting output; false after 20 s.
  bool waitUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      drain();
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Waits for the program to end; its wait status.
  int finish() {
    int status = -1;
    bool ended = waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) kill(pid_, SIGKILL), waitpid(pid_, &status, 0);
    drain();
    return status;
  }

  // Output with the terminal's CR CR LF back to CR LF.
  std::string output() {
    std::string out = output_;
    for (std::size_t at; (at = out.find("\r\r\n")) != std::string::npos;) out.erase(at, 1);
    return out;
  }

  bool inputSwitched() {
    termios now{};
    return tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0;
  }

  void expectRestored() {
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag & kInputModes, before_.c_lflag & kInputModes);
    EXPECT_EQ(after.c_cc[VMIN], before_.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before_.c_cc[VTIME]);
  }

  // users.zub as a FIFO; once the program has opened it and switched the
  // terminal, it waits in its first read.
  void startScanFromFifo(const std::vector<std::string>& arguments) {
    ASSERT_EQ(mkfifo(dir.file("users.zub").c_str(), 0600), 0);
    start(arguments);
    ASSERT_TRUE(waitUntil([&] {
      writer_ = open(dir.file("users.zub").c_str(), O_WRONLY | O_NONBLOCK);
      return writer_ >= 0;
    }));
    fcntl(writer_, F_SETFL, fcntl(writer_, F_GETFL) & ~O_NONBLOCK);
    ASSERT_TRUE(waitUntil([&] { return inputSwitched(); }));
  }

  // Writes `count` records; stops quietly when the program has gone.
  void feedRecords(int count) {
    std::string record = userRecord("DL1XYZ", "DB0XYZ");
    for (int i = 0; i < count; ++i)
      if (write(writer_, record.data(), record.size()) != static_cast<long>(record.size())) return;
  }

  TempDir dir;
  int master_ = -1, slave_ = -1, writer_ = -1;
  int stdout_ = -1;  // standard output other than the terminal, when set
  pid_t pid_ = -1;
  termios before_{};
  std::string output_;
};

const std::string kBanner = "\r\n" + std::string(kBannerLine) + "\r\n";

TEST_F(OnTerminal, KeyPressStopsTheScanAndStaysUnread) {
  startScanFromFifo({"dl9zzz"});
  ASSERT_EQ(write(master_, "x", 1), 1);
  feedRecords(128);   // one block: the program reads it without waiting for more
  feedRecords(5000);  // the rest of a long file, never read
  int status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output(), kBanner + "Searching \r\nterminated...");
  expectRestored();

  ASSERT_EQ(write(master_, "\n", 1), 1);
  fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK);
  std::string typed;
  waitUntil([&] {
    char c;
    while (read(slave_, &c, 1) == 1) typed += c;
    return typed.find('\n') != std::string::npos;
  });
  EXPECT_EQ(typed, "x\n");
}

TEST_F(OnTerminal, KeyPressStopsTheMyBbsScanWithoutCountOrScript) {
  // A script without its count and end lines is never left for the mailbox
  // to carry out; one from an earlier run stays as it was.
  dir.makeDirectory("out");
  dir.write("out/DB0XYZ.IMP", "earlier script\r\n");
  startScanFromFifo({"b", "db0xyz", "-pf"});
  ASSERT_EQ(write(master_, "q", 1), 1);
  feedRecords(128);
  feedRecords(5000);
  int status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output(), kBanner + "Searching \r\nDL1XYZ \r\nterminated...\r\n");
  expectRestored();
  EXPECT_EQ(dir.read("out/DB0XYZ.IMP"), "earlier script\r\n");
  EXPECT_FALSE(dir.exists("out/DB0XYZ.$TM"));
}

TEST_F(OnTerminal, OutputIntoAClosedPipeRestoresTheTerminal) {
  // Standard output is a pipe nobody reads; the program's first write of
  // its buffered output (after some 9000 listed calls) meets SIGPIPE.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  stdout_ = pipeEnds[1];
  close(pipeEnds[0]);
  startScanFromFifo({"b", "db0xyz", "-p"});
  close(pipeEnds[1]);
  feedRecords(20000);
  int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  expectRestored();
}

TEST_F(OnTerminal, TerminationSignalDuringAScanRestoresTheTerminal) {
  startScanFromFifo({"b", "db0xyz"});
  kill(pid_, SIGTERM);
  int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  expectRestored();
}

TEST_F(OnTerminal, ErrorExitAfterTheScanRestoresTheTerminalAndSoundsTheTone) {
  dir.write("tallymox.cfg", "savepfad=missing\r\n");
  dir.write("users.zub", userRecord("DL1ABC", "DB0ABC"));
  start({"dl1abc", "-f"});
  int status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::string out = output();
  EXPECT_TRUE(out.ends_with(" Alter Reject:  \r\nerror: savedirectory not found.\r\n\a"
                            "tallymox: missing: No such file or directory\r\n"))
      << out;
  expectRestored();
}

TEST_F(OnTerminal, MissingSettingsClearTheScreenAndWriteAtTheFoot) {
  std::remove(dir.file("tallymox.cfg").c_str());
  start({"c"});
  int status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // The cause, on standard error, starts on a line of its own.
  EXPECT_EQ(output(),
            "\x1b[2J\x1b[H\x1b[24;2Herror: tallymox.cfg not found\a\r\n"
            "tallymox: tallymox.cfg: No such file or directory\r\n");
}

TEST_F(OnTerminal, CodePage437ShowsAsUtf8OnlyInAUtf8Locale) {
  TestUser user;
  user.call = "DL1ABC";
  user.name = "J\x81rgen \xc4";
  dir.write("users.zub", user.record());
  struct Case {
    std::vector<std::string> environment;
    std::string name;
  };
  const Case cases[] = {
      {{"LANG=de_DE.UTF-8"}, "J\xc3\xbcrgen \xe2\x94\x80"},
      {{"LC_CTYPE=C.utf8", "LANG=C"}, "J\xc3\xbcrgen \xe2\x94\x80"},
      {{"LC_ALL=C", "LANG=C.UTF-8"}, "J\x81rgen \xc4"},
      {{}, "J\x81rgen \xc4"},
  };
  for (const Case& c : cases) {
    output_.clear();
    start({"dl1abc"}, c.environment);
    finish();
    EXPECT_NE(output().find(" Name:          " + c.name + "\r\n"), std::string::npos)
        << (c.environment.empty() ? "" : c.environment[0]) << "\n" << output();
  }
}

}  // namespace
