// zelvhost on loopback TCP with a plug-in of its own for every user, and
// with one plug-in that attaches by itself.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSafetyMs = 10000;

// zelvhost in the background; its log names the port it listens on.
class RunningHost {
 public:
  // `openFiles`, when set, is the limit of open descriptors zelvhost
  // starts with; it then inherits no descriptor beyond 0, 1 and 2.
  RunningHost(const TempDir& dir, std::vector<std::string> arguments, std::vector<std::string> environment = {},
              rlim_t openFiles = 0)
      : dir_(dir) {
    std::string program = programPath("zelvhost");
    arguments.insert(arguments.begin(), {program, "--listen", "127.0.0.1:0", "--call", "DB0BOX", "--log", dir.file("log")});
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      if (openFiles != 0) {
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = openFiles;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
      }
      std::vector<char*> argv, envp;
      for (std::string& a : arguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      for (std::string& e : environment) envp.push_back(e.data());
      envp.push_back(nullptr);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
  }
  ~RunningHost() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  int port() {
    if (!logHas("listening on 127.0.0.1:")) return -1;
    std::string log = dir_.read("log");
    std::size_t at = log.find("listening on 127.0.0.1:") + 23;
    return std::stoi(log.substr(at, log.find('\n', at) - at));
  }
  // Waits until a whole log line contains `text`.
  bool logHas(const std::string& text) {
    for (int tick = 0; tick < kSafetyMs / 10; ++tick) {
      std::string log = dir_.exists("log") ? dir_.read("log") : "";
      std::size_t at = log.find(text);
      if (at != std::string::npos && log.find('\n', at) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  pid_t pid() const { return pid_; }

 private:
  const TempDir& dir_;
  pid_t pid_ = -1;
};

class User {
 public:
  explicit User(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~User() { close(fd_); }
  bool connected() const { return connected_; }
  void send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Everything up to and including `until`, or up to the end of the connection.
  std::string readUntil(const std::string& until) {
    std::string seen;
    while (until.empty() || seen.find(until) == std::string::npos) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, kSafetyMs) <= 0) return seen + "<timeout>";
      char buffer[1024];
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return seen + "<closed>";
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// Runs zelvanor without arguments, as a sysop starts it beside the host;
// its resident child keeps standard error, so that goes to a file.
int startPlugIn(const TempDir& dir, const std::string& socket, std::string program = programPath("zelvanor")) {
  std::string data = "ZELVDATA=" + dir.path(), host = "ZELVHOST=" + socket, errors = dir.file("plugin-errors");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    int e = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(e, 2);
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {data.data(), host.data(), nullptr};
    execve(program.c_str(), argv, envp);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kPrompt = "DL1ABC de DB0BOX >";

TEST(ZelvhostTcp, AWholeConversationWithAPlugInOfItsOwn) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  int port = host.port();
  ASSERT_GT(port, 0);
  User user(port);
  ASSERT_TRUE(user.connected());
  EXPECT_EQ(user.readUntil("Callsign: "), "Callsign: ");
  user.send("dl1abc\r\n");
  EXPECT_TRUE(user.readUntil(kPrompt).ends_with("\r\nG118\r\n" + kPrompt));
  // A second user at the same time has a dialogue of its own.
  User other(port);
  EXPECT_EQ(other.readUntil("Callsign: "), "Callsign: ");
  other.send("G4XYZ\n");
  EXPECT_TRUE(other.readUntil("G4XYZ de DB0BOX >").ends_with("\r\nE118\r\nG4XYZ de DB0BOX >"));

  user.send("i c DB0ABC\r\n");
  std::string station = user.readUntil("G119\r\n" + kPrompt);
  EXPECT_NE(station.find("DB0ABC"), std::string::npos) << station;
  user.send("m r s\n");
  EXPECT_EQ(user.readUntil("G104"), "\r\nG104");
  user.send("DB0ABC\r");
  EXPECT_TRUE(user.readUntil("G120\r\n" + kPrompt).ends_with("G120\r\n" + kPrompt));
  user.send("e\r");
  EXPECT_EQ(user.readUntil("G106"), "\r\nG106");
  user.send("DB0XYZ\r");
  std::string route = user.readUntil("G120\r\n" + kPrompt);
  EXPECT_NE(route.find("DB0MID"), std::string::npos) << route;
  user.send("m l\r");
  EXPECT_EQ(user.readUntil(" >"), "\r\nG111 E G >");
  user.send("g\r");
  user.readUntil(" >");
  user.send("q\r");
  EXPECT_TRUE(user.readUntil("").ends_with("117\r\n\r\n<closed>"));
  other.send("q\r");
  EXPECT_EQ(other.readUntil(""), "\r\nE117\r\n\r\n<closed>");
}

TEST(ZelvhostTcp, ABadCallsignIsRefused) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  User user(host.port());
  user.readUntil("Callsign: ");
  user.send("\x01\xFF\r\n");
  EXPECT_EQ(user.readUntil(""), "Invalid callsign.\r\n<closed>");
}

TEST(ZelvhostTcp, OnePlugInThatAttachedByItselfServesOneUserAtATime) {
  TempDir dir;
  writeResidentData(dir);
  std::string socket = dir.file("plugin.sock");
  RunningHost host(dir, {"--call-from-input"}, {"ZELVHOST=" + socket});
  int port = host.port();
  ASSERT_GT(port, 0);
  {
    User early(port);
    EXPECT_EQ(early.readUntil(""), "The service is not available.\r\n<closed>");
  }
  EXPECT_EQ(startPlugIn(dir, socket), 0);
  for (int round = 0; round < 2; ++round) {
    User user(port);
    user.send("DL1ABC\r\n");
    EXPECT_TRUE(user.readUntil(kPrompt).ends_with("\r\nG118\r\n" + kPrompt));
    User busy(port);
    EXPECT_EQ(busy.readUntil(""), "The service is busy; please try again later.\r\n<closed>");
    user.send("q\r\n");
    EXPECT_EQ(user.readUntil(""), "\r\nG117\r\n\r\n<closed>");
  }
}

const std::string kToldGone = "Half a line\r\nThe service has ended unexpectedly.\r\n<closed>";

TEST(ZelvhostTcp, AUserWhosePlugInOfItsOwnDiesIsToldSoAndTheNextUserIsServed) {
  TempDir dir;
  RunningHost host(dir, {"--", DYING_PLUGIN});
  int port = host.port();
  ASSERT_GT(port, 0);
  for (int round = 0; round < 2; ++round) {
    User user(port);
    EXPECT_EQ(user.readUntil("Callsign: "), "Callsign: ");
    user.send("dl1abc\r\n");
    EXPECT_EQ(user.readUntil("Hello.\r\n"), "Hello.\r\n");
    user.send("x\r\n");
    EXPECT_EQ(user.readUntil(""), kToldGone) << "round " << round;
  }
}

TEST(ZelvhostTcp, AUserWhoseSharedPlugInDiesIsToldSoAndTheServiceIsThenAbsent) {
  TempDir dir;
  std::string socket = dir.file("plugin.sock");
  RunningHost host(dir, {"--call-from-input"}, {"ZELVHOST=" + socket});
  int port = host.port();
  ASSERT_GT(port, 0);
  ASSERT_EQ(startPlugIn(dir, socket, DYING_PLUGIN), 0);
  {
    User user(port);
    user.send("DL1ABC\r\n");
    EXPECT_EQ(user.readUntil("Hello.\r\n"), "Hello.\r\n");
    user.send("x\r\n");
    EXPECT_EQ(user.readUntil(""), kToldGone);
  }
  User next(port);
  EXPECT_EQ(next.readUntil(""), "The service is not available.\r\n<closed>");
}

TEST(ZelvhostTcp, RunningOutOfDescriptorsPausesAcceptingUntilOneIsFree) {
  TempDir dir;
  writeResidentData(dir);
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  struct Case {
    std::vector<std::string> arguments, environment;
    rlim_t openFiles;  // none is left for a user
    std::string greeting;
  };
  const Case cases[] = {
      // 0, 1, 2, the log and the listener.
      {{"--data", dir.path(), "--", programPath("zelvanor")}, {}, 5, "Callsign: "},
      // And the plug-in socket.
      {{}, {"ZELVHOST=" + dir.file("plugin.sock")}, 6, "The service is not available.\r\n"},
  };
  for (const Case& c : cases) {
    unlink(dir.file("log").c_str());
    RunningHost host(dir, c.arguments, c.environment, c.openFiles);
    int port = host.port();
    ASSERT_GT(port, 0);
    User user(port);
    ASSERT_TRUE(user.connected());
    ASSERT_TRUE(host.logHas("cannot accept a connection: Too many open files; pausing")) << c.openFiles;
    ASSERT_EQ(prlimit(host.pid(), RLIMIT_NOFILE, &own, nullptr), 0);
    EXPECT_EQ(user.readUntil(c.greeting), c.greeting);
    std::string log = dir.read("log");
    EXPECT_EQ(log.find("pausing"), log.rfind("pausing")) << log;  // logged once, not at every retry
    EXPECT_NE(log.find("accepting connections again"), std::string::npos) << log;
  }
}

}  // namespace
