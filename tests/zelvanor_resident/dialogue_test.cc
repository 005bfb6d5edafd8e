// The menu dialogue of the real plug-in, driven through a host in the test
// process: the bytes of every output call with its BH and CL.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/zelvanor_resident/fake_host.h"
#include "tests/zelvanor_resident/resident_data.h"
#include "zelvanor/core/startup.h"

namespace {

const std::string kMainPrompt = "W11:|G118|%c de %y >\nR0";
const std::string kInfoPrompt = "W11:|G119|%c de %y >\nR0";
const std::string kRoutePrompt = "W11:|G120|%c de %y >\nR0";

std::string connectOutput(const std::string& prompt) {
  return "W00:|" + bannerLine() + "|\nC\n" + prompt;
}

class Dialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    writeResidentData(dir);
    host.start();
    ASSERT_TRUE(host.attach());
    ASSERT_EQ(host.waitExit(), 0);
  }
  void connect() { ASSERT_EQ(host.call(1), connectOutput(kMainPrompt)); }

  TempDir dir;
  FakeHost host{dir};
};

TEST_F(Dialogue, ConnectChoosesTheLanguageByThePartnersCallsign) {
  connect();
  host.partner = "G4XYZ";  // G4 matches nothing, G maps to E
  EXPECT_EQ(host.call(1), connectOutput("W11:|E118|%c de %y >\nR0"));
}

TEST_F(Dialogue, FreeChannelEndsTheConversation) {
  host.partner = "";
  EXPECT_EQ(host.call(1), "W00:|" + bannerLine() + "|\nC\nW00:|Nicht auf freiem Kanal!|\nR1");
}

}  // namespace
