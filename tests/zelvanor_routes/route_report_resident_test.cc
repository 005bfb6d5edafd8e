// The route report in resident mode: its texts go to the host as output
// calls, with messages 78 to 80 for unknown stations and no connect script.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zelvanor/core/host_link.h"
#include "tests/zelvanor_routes/route_fixture.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_report.h"

namespace {

// Plays the host over a socket pair: reportRoute queues output calls on e.host, and hostTexts
// reads them back from the other end as plain texts. SetUp loads a database of two linked
// stations, connects the host link to the socket and sets resident mode with its arguments. A test
// then sets the start and destination numbers, reports, and compares the texts. Since hostTexts
// closes the sending end, a test calls it once, after its last report.
class ResidentRouteReport : public ::testing::Test {
 protected:
  ResidentRouteReport() : fixture_({{"DB0AAA", "JN48AA"}, {"DB0RES", "JN48BA"}}, {{1, 2}, {2, 1}}) {}
  void SetUp() override {
    ASSERT_TRUE(fixture_.loadInProcess(e));
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets_), 0);
    e.host.useSocket(sockets_[0]);
    e.settings.runMode = RunMode::resident;
    e.settings.arguments = {"zelvanor", "DB0AAA", "DB0RES", "C"};
    e.conversation.route.routeEntryCount = 2;
  }
  void TearDown() override {
    close(sockets_[0]);
    close(sockets_[1]);
    e.host.useSocket(-1);
  }
  // The texts of the output calls the host has received so far.
  std::vector<std::string> hostTexts() {
    e.host.sendPendingOutput();
    // Without this close the read loop would block once the data runs out; with it, read returns 0
    // at the end. The -1 keeps TearDown from closing a descriptor number that may have been
    // reused.
    close(sockets_[0]);
    sockets_[0] = -1;
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(sockets_[1], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    std::vector<std::string> texts;
    for (std::size_t at = 0; at + 3 <= bytes.size();) {
      // A call is one type byte, a length with its low byte first, then that many bytes: 0C 01
      // means 12 + 256 = 268. In a 'W' call, byte 7 of these holds the text length and the text
      // starts at byte 8.
      std::size_t length = static_cast<unsigned char>(bytes[at + 1]) | static_cast<unsigned char>(bytes[at + 2]) << 8;
      if (bytes[at] == 'W') texts.push_back(bytes.substr(at + 3 + 8, static_cast<unsigned char>(bytes[at + 3 + 7])));
      at += 3 + length;
    }
    return texts;
  }
  RouteFixture fixture_;
  int sockets_[2] = {-1, -1};
  TestEngine e;
};

TEST_F(ResidentRouteReport, UnknownStartOrDestination) {
  e.conversation.route.routeStartStation = 0;
  e.conversation.route.routeDestinationStation = 2;
  reportRoute(e.resident);
  e.conversation.route.routeStartStation = 1;
  e.conversation.route.routeDestinationStation = 0;
  reportRoute(e.resident);
  EXPECT_EQ(hostTexts(), (std::vector<std::string>{"\rM78M80 M94", "\rM79M80 M94"}));
}

TEST_F(ResidentRouteReport, ARouteGoesToTheHostAndWritesNoScript) {
  e.conversation.route.routeStartStation = 1;
  e.conversation.route.routeDestinationStation = 2;
  reportRoute(e.resident);
  EXPECT_EQ(hostTexts(), (std::vector<std::string>{"\rM84DB0AAA-DB0RES\r\r", "DB0AAA <---> DB0RES\r\r",
                                                   "M88100 M896 M916 M9290\r"}));
  EXPECT_FALSE(std::filesystem::exists("DB0RES.C"));
}

}  // namespace
