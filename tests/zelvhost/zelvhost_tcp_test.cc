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
#include "tests/zelvhost/host_fixture.h"

namespace {

// Fits only a user logged in as DL1ABC. Where a test types dl1abc, waiting for this text also
// shows that the callsign is turned into capitals.
const std::string kPrompt = "DL1ABC de DB0BOX >";

TEST(ZelvhostTcp, AWholeConversationWithAPlugInOfItsOwn) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  int port = host.port();
  ASSERT_GT(port, 0);
  TcpUser user(port);
  ASSERT_TRUE(user.connected());
  EXPECT_EQ(user.readUntil("Callsign: "), "Callsign: ");
  user.send("dl1abc\r\n");
  // The code's first letter depends on the callsign: G118 for DL1ABC here, E118 for G4XYZ below.
  // The text before it is left open.
  EXPECT_TRUE(user.readUntil(kPrompt).ends_with("\r\nG118\r\n" + kPrompt));
  // A second user at the same time has a dialogue of its own.
  TcpUser other(port);
  EXPECT_EQ(other.readUntil("Callsign: "), "Callsign: ");
  other.send("G4XYZ\n");
  EXPECT_TRUE(other.readUntil("G4XYZ de DB0BOX >").ends_with("\r\nE118\r\nG4XYZ de DB0BOX >"));

  user.send("i c DB0ABC\r\n");
  std::string station = user.readUntil("G119\r\n" + kPrompt);
  EXPECT_NE(station.find("DB0ABC"), std::string::npos) << station;
  // Lines are sent with CR LF, LF or CR alone, and each must count as one line end. A reply
  // without the prompt, such as G104, means that the command still wants an answer.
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

// An empty line uses up one of the three tries just as a wrong callsign does. The first two
// refusals end with a new question, the third with a goodbye and the close.
TEST(ZelvhostTcp, ARefusedCallsignIsToldWhyAndAskedAgainThreeTimes) {
  TempDir dir;
  writeResidentData(dir);
  RunningHost host(dir, {"--data", dir.path(), "--", programPath("zelvanor")});
  TcpUser user(host.port());
  EXPECT_EQ(user.readUntil("Callsign: "), "Callsign: ");
  user.send("DL1ABC-16\r\n");
  EXPECT_EQ(user.readUntil("Callsign: "), "The SSID after \"-\" is a number from 0 to 15.\r\nCallsign: ");
  user.send("\r\n");
  EXPECT_EQ(user.readUntil("Callsign: "), "No callsign given.\r\nCallsign: ");
  user.send("DL1/ABC\r\n");
  EXPECT_EQ(user.readUntil(""),
            "A callsign has only letters, digits and one \"-\" before the SSID. Goodbye.\r\n<closed>");
  EXPECT_TRUE(host.logHas("login refused for 127.0.0.1:"));
  EXPECT_TRUE(host.logHas(": three invalid callsigns"));
  // A blank after the callsign and small letters are no reason to refuse it.
  TcpUser second(host.port());
  second.readUntil("Callsign: ");
  second.send("dl1abc-7 \r\n");
  EXPECT_TRUE(second.readUntil(" >").ends_with("DL1ABC-7 de DB0BOX >"));
}

TEST(ZelvhostTcp, OnePlugInThatAttachedByItselfServesOneUserAtATime) {
  TempDir dir;
  writeResidentData(dir);
  std::string socket = dir.file("plugin.sock");
  // The host starts no plug-in here; one attaches later through the socket named in ZELVHOST, so
  // startPlugIn must get the same path. With --call-from-input no callsign is asked for: the
  // user's first line carries it.
  RunningHost host(dir, {"--call-from-input"}, {"ZELVHOST=" + socket});
  int port = host.port();
  ASSERT_GT(port, 0);
  {
    TcpUser early(port);
    EXPECT_EQ(early.readUntil(""), "The service is not available.\r\n<closed>");
  }
  EXPECT_EQ(startPlugIn(dir, socket), 0);
  for (int round = 0; round < 2; ++round) {
    TcpUser user(port);
    user.send("DL1ABC\r\n");
    // Reading up to the prompt makes sure that this user holds the plug-in before the second one
    // connects. The next round shows that the q sets it free again.
    EXPECT_TRUE(user.readUntil(kPrompt).ends_with("\r\nG118\r\n" + kPrompt));
    TcpUser busy(port);
    EXPECT_EQ(busy.readUntil(""), "The service is busy; please try again later.\r\n<closed>");
    user.send("q\r\n");
    EXPECT_EQ(user.readUntil(""), "\r\nG117\r\n\r\n<closed>");
  }
}

// Compared in full: what the plug-in wrote before it died still reaches the user, and the notice
// starts on a line of its own.
const std::string kToldGone = "Half a line\r\nThe service has ended unexpectedly.\r\n<closed>";

TEST(ZelvhostTcp, AUserWhosePlugInOfItsOwnDiesIsToldSoAndTheNextUserIsServed) {
  TempDir dir;
  RunningHost host(dir, {"--", DYING_PLUGIN});
  int port = host.port();
  ASSERT_GT(port, 0);
  // The second round needs a new plug-in, so the death of the first must not stop the host.
  for (int round = 0; round < 2; ++round) {
    TcpUser user(port);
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
    TcpUser user(port);
    user.send("DL1ABC\r\n");
    EXPECT_EQ(user.readUntil("Hello.\r\n"), "Hello.\r\n");
    user.send("x\r\n");
    EXPECT_EQ(user.readUntil(""), kToldGone);
  }
  // The host still accepts users, but unlike in the test above it starts no new plug-in for them.
  TcpUser next(port);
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
  // The limit is one above the highest descriptor allowed: with 8, descriptors 0 to 7 are taken
  // and accepting a user would need number 8.
  const Case cases[] = {
      // 0, 1, 2, the log, the signals' pipe (two ends), the loop and the listener.
      {{"--data", dir.path(), "--", programPath("zelvanor")}, {}, 8, "Callsign: "},
      // And the plug-in socket.
      {{}, {"ZELVHOST=" + dir.file("plugin.sock")}, 9, "The service is not available.\r\n"},
  };
  for (const Case& c : cases) {
    // The log of the first case would otherwise satisfy the checks of the second.
    unlink(dir.file("log").c_str());
    RunningHost host(dir, c.arguments, c.environment, c.openFiles);
    int port = host.port();
    ASSERT_GT(port, 0);
    TcpUser user(port);
    // The kernel completes the connection in the listen queue, so this holds although the host
    // cannot accept yet.
    ASSERT_TRUE(user.connected());
    ASSERT_TRUE(host.logHas("cannot accept a connection: Too many open files; pausing")) << c.openFiles;
    // Raised only after the pause is in the log, and from outside while the host runs. The waiting
    // user must then be served without connecting again.
    ASSERT_EQ(prlimit(host.pid(), RLIMIT_NOFILE, &own, nullptr), 0);
    EXPECT_EQ(user.readUntil(c.greeting), c.greeting);
    std::string log = dir.read("log");
    // Equal positions mean one occurrence; both being npos is ruled out by the logHas above.
    EXPECT_EQ(log.find("pausing"), log.rfind("pausing")) << log;  // logged once, not at every retry
    EXPECT_NE(log.find("accepting connections again"), std::string::npos) << log;
  }
}

}  // namespace
