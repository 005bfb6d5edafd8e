// Many connections at once, bounded in time: logins that never finish and
// idle users held open while other users make queries.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/zelvhost/host_fixture.h"

namespace {

// A flood of queries takes a while to fill a user's queue, the more so in a
// sanitizer build.
constexpr int kFloodMs = 90000;

constexpr int kNeverLogIn = 500, kIdle = 100, kQuerying = 20;
constexpr auto kBound = std::chrono::seconds(90);

class ZelvhostSoak : public testing::Test {
 protected:
  void SetUp() override {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    writeResidentData(dir);
  }
  void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  std::size_t processes() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    return descendantsOf(getpid()).size();
  }
  std::size_t processesAfterSettling(std::size_t expected) {
    std::size_t count = 0;
    for (int tick = 0; tick < 1000; ++tick) {
      count = processes();
      if (count == expected) break;
      usleep(10000);
    }
    return count;
  }
  // One user's queries; empty when every one was answered, else what came.
  static std::string query(int port, const std::string& call, int rounds) {
    TcpUser user(port);
    std::string greeting = user.readUntil("Callsign: ");
    if (greeting != "Callsign: ") return greeting;
    user.send(call + "\r\n");
    std::string prompt = call + " de DB0BOX >";
    std::string welcome = user.readUntil(prompt);
    if (!welcome.ends_with(prompt)) return welcome;
    for (int i = 0; i < rounds; ++i) {
      user.send("i c DB0ABC\r\n");
      std::string answer = user.readUntil("G119\r\n" + prompt);
      if (answer.find("DB0ABC") == std::string::npos || !answer.ends_with(prompt)) return answer;
    }
    user.send("q\r\n");
    std::string end = user.readUntil("");
    return end.ends_with("<closed>") ? "" : end;
  }
  TempDir dir;
};

TEST_F(ZelvhostSoak, PlugInsOfTheirOwn) {
  auto start = std::chrono::steady_clock::now();
  RunningHost host(dir, {"--max-users", "700", "--max-logins", "700", "--max-logins-per-peer", "700", "--data",
                         dir.path(), "--", programPath("zelvanor")});
  int port = host.port();
  ASSERT_GT(port, 0);
  std::vector<std::unique_ptr<TcpUser>> held;
  for (int i = 0; i < kNeverLogIn; ++i) {
    held.push_back(std::make_unique<TcpUser>(port));
    held.back()->send("DL1");  // half a callsign, for ever
  }
  for (int i = 0; i < kIdle; ++i) {
    held.push_back(std::make_unique<TcpUser>(port));
    held.back()->readUntil("Callsign: ");
    held.back()->send("DL" + std::to_string(i) + "XX\r\n");
  }
  for (int i = 0; i < kIdle; ++i) EXPECT_TRUE(held[kNeverLogIn + i]->readUntil(" >").ends_with(" >")) << i;
  // zelvhost, and a process and a plug-in for each idle user: the logins cost none.
  EXPECT_EQ(processesAfterSettling(1 + 2 * kIdle), 1u + 2 * kIdle);

  std::vector<std::thread> querying;
  std::vector<std::string> answered(kQuerying);
  std::size_t most = 0;
  for (int i = 0; i < kQuerying; ++i)
    querying.emplace_back([&, i] { answered[i] = query(port, "DL" + std::to_string(i) + "ABC", 5); });
  for (int tick = 0; tick < 20; ++tick) {
    most = std::max(most, processes());
    usleep(20000);
  }
  for (std::thread& t : querying) t.join();
  for (int i = 0; i < kQuerying; ++i) EXPECT_EQ(answered[i], "") << "user " << i;
  // A plug-in that is starting is two processes for a moment: the one
  // started, until its resident child has attached, and that child.
  EXPECT_LE(most, 1u + 2 * kIdle + 3 * kQuerying);

  held.clear();  // everyone leaves
  EXPECT_EQ(processesAfterSettling(1), 1u);
  EXPECT_EQ(host.stop(), 0);
  EXPECT_EQ(processesAfterSettling(0), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
}

TEST_F(ZelvhostSoak, OneSharedPlugInWithAClientThatNeverReads) {
  auto start = std::chrono::steady_clock::now();
  std::string socket = dir.file("plugin.sock");
  RunningHost host(dir, {"--max-users", "700", "--max-logins", "700", "--max-logins-per-peer", "700"},
                   {"ZELVHOST=" + socket});
  int port = host.port();
  ASSERT_GT(port, 0);
  ASSERT_EQ(startPlugIn(dir, socket), 0);
  ASSERT_TRUE(host.logHas("plug-in attached"));
  std::vector<std::unique_ptr<TcpUser>> held;
  for (int i = 0; i < kNeverLogIn; ++i) {
    held.push_back(std::make_unique<TcpUser>(port));
    held.back()->send("DL1");
  }
  TcpUser greedy(port, 4096);
  greedy.readUntil("Callsign: ");
  std::string flood = "DL9ZZZ\r\n";
  for (int i = 0; i < 20000; ++i) flood += "i c DB0ABC\r\n";
  greedy.send(flood);
  ASSERT_TRUE(host.logHas("limit (output not read)", kFloodMs));
  // One at a time, the users that come are served: none waits on another.
  for (int i = 0; i < kQuerying; ++i) EXPECT_EQ(query(port, "DL" + std::to_string(i) + "ABC", 2), "") << "user " << i;
  held.clear();
  EXPECT_EQ(processesAfterSettling(2), 2u);  // zelvhost and the plug-in
  EXPECT_EQ(host.stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
}

}  // namespace
