// zelvhost's limits: users at a time, the time for the login, idle users,
// a stop with users connected, and a user who does not read.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/zelvhost/host_fixture.h"

namespace {

// A flood of queries takes a while to fill a user's queue, the more so in a
// sanitizer build.
constexpr int kFloodMs = 90000;

const std::string kPrompt = "DL1ABC de DB0BOX >";

// The plug-ins leave zelvhost's process tree once attached; as the
// subreaper of the test they stay countable as ours.
class ZelvhostLimits : public testing::Test {
 protected:
  void SetUp() override {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    writeResidentData(dir);
  }
  void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  std::vector<std::string> ownPlugIns() { return {"--data", dir.path(), "--", programPath("zelvanor")}; }
  // The plug-in processes below this test (never another test's).
  std::vector<pid_t> plugInsOfOurs() {
    std::vector<pid_t> ours, all = processesOf(programPath("zelvanor")), below = descendantsOf(getpid());
    for (pid_t pid : all)
      if (std::find(below.begin(), below.end(), pid) != below.end()) ours.push_back(pid);
    return ours;
  }
  // Our processes (zelvhost, its user processes, the plug-ins) once those
  // that are ending have ended.
  std::size_t processesAfterSettling(std::size_t expected) {
    std::size_t count = 0;
    for (int tick = 0; tick < 500; ++tick) {
      while (waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      count = descendantsOf(getpid()).size();
      if (count == expected) break;
      usleep(10000);
    }
    return count;
  }
  TempDir dir;
};

// Only users who have logged in count against --max-users.
TEST_F(ZelvhostLimits, TheUserBeyondMaxUsersIsToldTheServiceIsFull) {
  RunningHost host(dir, {"--max-users", "1", "--data", dir.path(), "--", programPath("zelvanor")});
  int port = host.port();
  TcpUser first(port), second(port);
  first.readUntil("Callsign: ");
  second.readUntil("Callsign: ");  // a login does not count
  first.send("DL1ABC\r\n");
  EXPECT_TRUE(first.readUntil(kPrompt).ends_with(kPrompt));
  second.send("G4XYZ\r\n");  // a login that completes while the users fill the service
  EXPECT_EQ(second.readUntil(""), "The service is full; please try again later.\r\n<closed>");
  TcpUser third(port);  // a newcomer then is told at once
  EXPECT_EQ(third.readUntil(""), "The service is full; please try again later.\r\n<closed>");
  EXPECT_TRUE(host.logHas("conversation refused: G4XYZ from 127.0.0.1:"));
  EXPECT_TRUE(host.logHas("refused: the service is full"));
  first.send("q\r\n");
  first.readUntil("");
  ASSERT_TRUE(host.logHas("conversation end: DL1ABC"));
  for (int tick = 0; tick < 200; ++tick) {  // the user process is counted until it has been reaped
    TcpUser fourth(port);
    std::string greeting = fourth.readUntil("Callsign: ");
    if (greeting == "Callsign: ") break;
    usleep(10000);
    ASSERT_LT(tick, 199) << greeting;
  }
}

// A crowd of connections that never log in, from one address and another:
// each address keeps at most its bound, the others log in, and the users
// who have logged in are served throughout.
TEST_F(ZelvhostLimits, SilentConnectionsLockNobodyOut) {
  RunningHost host(dir, ownPlugIns());
  int port = host.port();
  TcpUser user(port);
  user.readUntil("Callsign: ");
  user.send("DL1ABC\r\n");
  ASSERT_TRUE(user.readUntil(kPrompt).ends_with(kPrompt));
  std::vector<std::unique_ptr<TcpUser>> silent;
  for (int i = 0; i < 50; ++i) silent.push_back(std::make_unique<TcpUser>(port, 0, "127.0.0.2"));
  for (int i = 0; i < 5; ++i) silent.push_back(std::make_unique<TcpUser>(port, 0, "127.0.0.3"));
  ASSERT_TRUE(host.logHas("connection from 127.0.0.3:"));
  // The oldest of each address were closed, with the reason.
  EXPECT_EQ(silent[0]->readUntil(""),
            "Callsign: \r\nToo many logins from your address at once; please try again later.\r\n<closed>");
  EXPECT_EQ(silent[50]->readUntil(""),
            "Callsign: \r\nToo many logins from your address at once; please try again later.\r\n<closed>");
  EXPECT_EQ(silent[49]->readUntil("Callsign: "), "Callsign: ");
  EXPECT_TRUE(host.logHas("closed: too many unfinished logins from 127.0.0.2"));
  user.send("i c DB0ABC\r\n");
  EXPECT_NE(user.readUntil("G119\r\n" + kPrompt).find("DB0ABC"), std::string::npos);
  for (const char* from : {"127.0.0.4", "127.0.0.1"}) {
    TcpUser other(port, 0, from);
    EXPECT_EQ(other.readUntil("Callsign: "), "Callsign: ") << from;
    other.send("G4XYZ\r\n");
    EXPECT_TRUE(other.readUntil("G4XYZ de DB0BOX >").ends_with("G4XYZ de DB0BOX >")) << from;
  }
}

// With --max-logins full, the oldest login of the address that has the
// most goes; a logged-in user never does.
TEST_F(ZelvhostLimits, AFullLobbyClosesTheOldestLoginOfTheBusiestAddress) {
  RunningHost host(dir, {"--max-logins", "4", "--max-logins-per-peer", "3", "--data", dir.path(), "--",
                         programPath("zelvanor")});
  int port = host.port();
  TcpUser three(port, 0, "127.0.0.3"), two1(port, 0, "127.0.0.2"), two2(port, 0, "127.0.0.2"),
      two3(port, 0, "127.0.0.2");
  for (TcpUser* guest : {&three, &two1, &two2, &two3}) guest->readUntil("Callsign: ");
  TcpUser newcomer(port, 0, "127.0.0.4");
  EXPECT_EQ(newcomer.readUntil("Callsign: "), "Callsign: ");
  EXPECT_EQ(two1.readUntil(""), "\r\nToo many logins at once; please try again later.\r\n<closed>");
  EXPECT_TRUE(host.logHas("login from 127.0.0.2:"));
  EXPECT_TRUE(host.logHas("closed: too many unfinished logins"));
  three.send("DL1ABC\r\n");
  EXPECT_TRUE(three.readUntil(kPrompt).ends_with(kPrompt));
}

// A plug-in stopped in the middle of a call, in each mode: the others are
// served meanwhile, its user is told and disconnected after --call-timeout,
// and SIGTERM still ends zelvhost at once with no process left.
TEST_F(ZelvhostLimits, AStoppedPlugInStallsNobody) {
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "one shared plug-in" : "plug-ins of their own");
    std::string socket = dir.file("plugin.sock");
    std::vector<std::string> arguments = {"--call-timeout", "2"};
    if (!shared) arguments.insert(arguments.end(), {"--data", dir.path(), "--", programPath("zelvanor")});
    auto host = std::make_unique<RunningHost>(dir, arguments, std::vector<std::string>{"ZELVHOST=" + socket});
    int port = host->port();
    if (shared) {
      ASSERT_EQ(startPlugIn(dir, socket), 0);
      ASSERT_TRUE(host->logHas("plug-in attached"));
    }
    TcpUser stuck(port);
    stuck.readUntil("Callsign: ");
    stuck.send("DL1ABC\r\n");
    ASSERT_TRUE(stuck.readUntil(kPrompt).ends_with(kPrompt));
    std::vector<pid_t> plugIns = plugInsOfOurs();
    ASSERT_FALSE(plugIns.empty());
    for (pid_t plugIn : plugIns) kill(plugIn, SIGSTOP);
    auto stopped = std::chrono::steady_clock::now();
    stuck.send("i c DB0ABC\r\n");
    TcpUser other(port);
    if (shared) {
      EXPECT_EQ(other.readUntil(""), "The service is busy; please try again later.\r\n<closed>");
    } else {
      EXPECT_EQ(other.readUntil("Callsign: "), "Callsign: ");
      other.send("G4XYZ\r\n");
      EXPECT_TRUE(other.readUntil("G4XYZ de DB0BOX >").ends_with("G4XYZ de DB0BOX >"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
    EXPECT_EQ(stuck.readUntil("", 5000), std::string(shared ? "The service is not available."
                                                             : "The service has ended unexpectedly.") +
                                             "\r\n<closed>");
    EXPECT_GE(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(2));
    EXPECT_TRUE(host->logHas("plug-in did not answer within 2 s"));
    if (shared) {
      // The stuck one has been ended; the next plug-in that attaches serves.
      EXPECT_TRUE(host->logHas("plug-in ended (process "));
      ASSERT_EQ(startPlugIn(dir, socket), 0);
      for (int tick = 0; tick < 200; ++tick) {
        TcpUser next(port);
        if (next.readUntil("Callsign: ") != "Callsign: ") {
          usleep(10000);
          continue;
        }
        next.send("G4XYZ\r\n");
        EXPECT_TRUE(next.readUntil("G4XYZ de DB0BOX >").ends_with("G4XYZ de DB0BOX >"));
        break;
      }
      for (pid_t plugIn : plugInsOfOurs()) kill(plugIn, SIGSTOP);  // and stopped between calls at SIGTERM
    } else {
      // A second user who leaves in the middle of a stuck call frees the slot at once.
      for (pid_t plugIn : plugInsOfOurs()) kill(plugIn, SIGSTOP);
      other.send("i c DB0ABC\r\n");
      usleep(100000);
      close(other.fd());
      EXPECT_TRUE(host->logHas("conversation end: G4XYZ from 127.0.0.1:", 1000));
    }
    auto stopping = std::chrono::steady_clock::now();
    EXPECT_EQ(host->stop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(2));
    EXPECT_EQ(processesAfterSettling(0), 0u);
    for (pid_t plugIn : plugInsOfOurs()) kill(plugIn, SIGKILL);  // should any be left, for the next case
    host.reset();
    unlink(dir.file("log").c_str());
  }
}

TEST_F(ZelvhostLimits, ALoginHasItsTimeAndAnIdleUserIsDisconnected) {
  RunningHost host(dir, {"--login-timeout", "1", "--idle", "0.02", "--data", dir.path(), "--",
                         programPath("zelvanor")});
  int port = host.port();
  TcpUser silent(port), idle(port);
  idle.readUntil("Callsign: ");
  idle.send("DL1ABC\r\n");
  EXPECT_TRUE(idle.readUntil(kPrompt).ends_with(kPrompt));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(silent.readUntil("", 5000), "Callsign: \r\nNo callsign given in time. Goodbye.\r\n<closed>");
  EXPECT_EQ(idle.readUntil("", 5000), "\r\nDisconnected after 0.02 minutes without input.\r\n<closed>");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_TRUE(host.logHas("login refused for 127.0.0.1:"));
  EXPECT_TRUE(host.logHas("login timed out"));
  EXPECT_TRUE(host.logHas("s: idle"));
  // The user's process and its plug-in have ended; zelvhost alone is left.
  EXPECT_EQ(processesAfterSettling(1), 1u);
}

TEST_F(ZelvhostLimits, AtSigtermEveryUserGetsAGoodbyeAndNoProcessIsLeft) {
  auto host = std::make_unique<RunningHost>(dir, ownPlugIns());
  int port = host->port();
  std::vector<std::unique_ptr<TcpUser>> users;
  for (const char* call : {"DL1ABC", "G4XYZ", "DK2XY"}) {
    users.push_back(std::make_unique<TcpUser>(port));
    users.back()->readUntil("Callsign: ");
    users.back()->send(std::string(call) + "\r\n");
    EXPECT_TRUE(users.back()->readUntil(" >").ends_with(std::string(call) + " de DB0BOX >"));
  }
  TcpUser atLogin(port);
  atLogin.readUntil("Callsign: ");
  EXPECT_EQ(processesAfterSettling(7), 7u);  // zelvhost, three users' processes, three plug-ins
  EXPECT_EQ(host->stop(), 0);
  for (auto& user : users) EXPECT_EQ(user->readUntil(""), "\r\nThe service is shutting down. Goodbye.\r\n<closed>");
  EXPECT_EQ(atLogin.readUntil(""), "<closed>");
  EXPECT_EQ(processesAfterSettling(0), 0u);
  std::string log = dir.read("log");
  EXPECT_NE(log.find("s: service stopping"), std::string::npos) << log;
  EXPECT_NE(log.find("service stop\n"), std::string::npos) << log;
}

TEST_F(ZelvhostLimits, AUserWhoDoesNotReadIsDisconnectedAndBlocksNobody) {
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "one shared plug-in" : "plug-ins of their own");
    std::string socket = dir.file("plugin.sock");
    std::unique_ptr<RunningHost> host =
        shared ? std::make_unique<RunningHost>(dir, std::vector<std::string>{"--idle", "0.05"},
                                               std::vector<std::string>{"ZELVHOST=" + socket})
               : std::make_unique<RunningHost>(dir, ownPlugIns());
    int port = host->port();
    if (shared) {
      ASSERT_EQ(startPlugIn(dir, socket), 0);
      ASSERT_TRUE(host->logHas("plug-in attached"));
    }
    TcpUser greedy(port, 4096);
    greedy.readUntil("Callsign: ");
    // Half a callsign at first keeps nobody waiting.
    TcpUser half(port);
    half.send("DL1");
    std::string queries = "DL1ABC\r\n";
    for (int i = 0; i < 20000; ++i) queries += "i c DB0ABC\r\n";
    greedy.send(queries);  // and never reads
    EXPECT_TRUE(host->logHas("from 127.0.0.1:")) << "a start";
    ASSERT_TRUE(host->logHas("limit (output not read)", kFloodMs));
    TcpUser next(port);
    next.readUntil("Callsign: ");
    next.send("G4XYZ\r\n");
    EXPECT_TRUE(next.readUntil("G4XYZ de DB0BOX >").ends_with("G4XYZ de DB0BOX >"));
    next.send("q\r\n");
    EXPECT_TRUE(next.readUntil("").ends_with("<closed>"));
    host.reset();
    unlink(dir.file("log").c_str());
  }
}

}  // namespace
