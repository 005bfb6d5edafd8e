// zelvhost's limits: users at a time, the time for the login, idle users,
// a stop with users connected, and a user who does not read.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

TEST_F(ZelvhostLimits, TheUserBeyondMaxUsersIsToldTheServiceIsFull) {
  RunningHost host(dir, {"--max-users", "2", "--data", dir.path(), "--", programPath("zelvanor")});
  int port = host.port();
  TcpUser first(port), second(port);
  first.readUntil("Callsign: ");
  second.readUntil("Callsign: ");  // not logged in, and counted all the same
  TcpUser third(port);
  EXPECT_EQ(third.readUntil(""), "The service is full; please try again later.\r\n<closed>");
  EXPECT_TRUE(host.logHas("refused: the service is full"));
  first.send("DL1ABC\r\n");
  EXPECT_TRUE(first.readUntil(kPrompt).ends_with(kPrompt));
  second.send("\x04");  // and leaves
  close(second.fd());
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
