// The menu dialogue of the real plug-in, driven through a host in the test
// process: the bytes of every output call with its BH and CL.
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/attached_plugin.h"
#include "tests/support/fake_host.h"
#include "tests/support/resident_data.h"

namespace {

const std::string kMainPrompt = "W11:|G118|%c de %y >\nR0";
const std::string kInfoPrompt = "W11:|G119|%c de %y >\nR0";
const std::string kRoutePrompt = "W11:|G120|%c de %y >\nR0";

class Dialogue : public AttachedPlugin {
 protected:
  void connect() { ASSERT_EQ(host.call(1), FakeHost::connectOutput(kMainPrompt)); }
};

TEST_F(Dialogue, ConnectChoosesTheLanguageByThePartnersCallsign) {
  connect();
  host.partner = "G4XYZ";  // G4 matches nothing, G maps to E
  EXPECT_EQ(host.call(1), FakeHost::connectOutput("W11:|E118|%c de %y >\nR0"));
}

TEST_F(Dialogue, FreeChannelEndsTheConversation) {
  host.partner = "";
  EXPECT_EQ(host.call(1), FakeHost::connectOutput("W00:|Nicht auf freiem Kanal!|\nR1"));
}

TEST_F(Dialogue, MenuCommandsAndTheirLineEnds) {
  connect();
  std::string sixWrongKeys;
  for (int k = 0; k < 6; ++k) sixWrongKeys += "W00:|G99|\n";
  struct Case {
    const char* line;
    std::string expected;
  };
  const Case cases[] = {
      {"", "W00:|G99|\n" + kMainPrompt},                          // one empty command
      {"x  x", "W00:|G99|\nW00:|G99|\nW00:|G99|\n" + kMainPrompt},  // two blanks make an empty command
      {"a b c d e f g h", sixWrongKeys + kMainPrompt},            // only six commands count
      {"h", "W00:|G49|G50|G51|G52|G53|\n" + kMainPrompt},
      {"Info", kInfoPrompt},
      {"h", "W00:|G54|G55|G56|G57|G58|\n" + kInfoPrompt},
      {"m r", kRoutePrompt},
      {"h", "W00:|G59|G60|\nW00:G61|G62|G63|G64|\nW00:G58|\n" + kRoutePrompt},
      {"e s h", "W00:|G105|\n" + kRoutePrompt},  // E without a start drops the rest
      {"n h", "W00:|G107|\n" + kRoutePrompt},
      {"m\r", kMainPrompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(host.line(c.line), c.expected);
  }
}

TEST_F(Dialogue, OpenLineFlagOfAFullOutputCall) {
  // The main help is CR, msg 49, CR, then "G50" to "G53" each with CR: 18
  // characters besides msg 49. At 255 it ends in CR (BH 0); one more and
  // the cut leaves it open (BH 1).
  const std::string original = dir.read("Zelvanor.G");
  for (std::size_t length : {237u, 238u}) {
    std::string language = original;
    dir.write("Zelvanor.G", language.replace(language.find("G49\r\n"), 3, std::string(length, 'h')));
    connect();
    std::string help = "\r" + std::string(length, 'h') + "\rG50\rG51\rG52\rG53\r";
    std::string shown = help.substr(0, 255);
    for (char& c : shown)
      if (c == '\r') c = '|';
    EXPECT_EQ(host.line("h"), std::string(length == 237 ? "W00:" : "W10:") + shown + "\n" + kMainPrompt);
  }
  dir.write("Zelvanor.G", original);
}

TEST_F(Dialogue, QuitStillRunsTheFurtherCommandsThenSaysFarewell) {
  connect();
  EXPECT_EQ(host.line("q x"), "W00:|G99|\nW00:|G117||\nR1");
  connect();
  EXPECT_EQ(host.line("i q"), "W00:|G117||\nR1");
}

TEST_F(Dialogue, LanguageAnswer) {
  connect();
  EXPECT_EQ(host.line("L"), "W10:|G111 E G >\nR0");
  EXPECT_EQ(host.line("e"), "W00:|E112 E|\nW11:|E118|%c de %y >\nR0");
  // The list is replaced by the answer that follows on the same line.
  EXPECT_EQ(host.line("l xy"), "W00:|G113|\n" + kMainPrompt);
  // No such language, but the first character is the default language G,
  // compared as typed.
  EXPECT_EQ(host.line("l Gx"), "W00:|G112 G|\n" + kMainPrompt);
  EXPECT_EQ(host.line("l gx"), "W00:|G113|\n" + kMainPrompt);
}

TEST_F(Dialogue, InformationAnswers) {
  connect();
  EXPECT_EQ(host.line("i c"), "W10:|G100\nR0");
  EXPECT_EQ(host.line(""), "W10:|G110|G100\nR0");
  EXPECT_EQ(host.line("DB0A X"), "W10:|G110|G100\nR0");  // nine characters, then X
  std::string report = host.line("db0abc");
  EXPECT_NE(report.find("DB0ABC"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with(kInfoPrompt)) << report;
  EXPECT_EQ(host.line("l JN4"), "W10:|G99|G102\nR0");
  EXPECT_TRUE(host.line("jn48").ends_with(kInfoPrompt));
  EXPECT_TRUE(host.line("p db0").ends_with(kInfoPrompt));
  EXPECT_TRUE(host.line("f 438.200").ends_with(kInfoPrompt));
}

TEST_F(Dialogue, RouteStartDestinationAndExclusions) {
  connect();
  EXPECT_EQ(host.line("R S DB0ABC"), kRoutePrompt);
  EXPECT_EQ(host.line("S DB0ABC E"), "W10:|G110|G104\nR0");
  EXPECT_TRUE(host.line("DB0ABC").ends_with(kRoutePrompt));
  EXPECT_EQ(host.line("e"), "W10:|G106\nR0");
  EXPECT_EQ(host.line("DB0QQQ"), "W10:|G106\nR0");  // not found: the prompt again
  std::string route = host.line("DB0XYZ");
  EXPECT_NE(route.find("DB0MID"), std::string::npos) << route;
  EXPECT_TRUE(route.ends_with(kRoutePrompt));
  EXPECT_EQ(host.line("n"), "W10:|G109\nR0");
  EXPECT_EQ(host.line("DB0QQQ"), "W10:|G116|G109\nR0");
  EXPECT_TRUE(host.line("DB0MID").ends_with(kRoutePrompt));
  EXPECT_EQ(host.line("n"), "W10:|G109\nR0");
  EXPECT_EQ(host.line(""), "W00:|G115|\n" + kRoutePrompt);
}

TEST_F(Dialogue, FiftyEntriesLeaveNoRoomForAnExclusion) {
  connect();
  for (const char* line : {"R S", "DB0ABC", "E", "DB0XYZ"}) host.line(line);
  for (int k = 0; k < 48; ++k) {
    ASSERT_EQ(host.line("N"), "W10:|G109\nR0");
    ASSERT_TRUE(host.line("DB0MID").ends_with(kRoutePrompt));
  }
  EXPECT_EQ(host.line("N H"), "W10:|G108\nW00:|G59|G60|\nW00:G61|G62|G63|G64|\nW00:G58|\n" + kRoutePrompt);
}

TEST_F(Dialogue, ExclusionFileIsReadWhenStartAndDestinationFirstExist) {
  dir.write("Zelvanor.N_V", "DB0MID\r\n");
  connect();
  host.line("R S DB0ABC");
  std::string withFile = host.line("E DB0XYZ");
  EXPECT_EQ(host.line("N"), "W10:|G109\nR0");
  std::string cleared = host.line("");
  EXPECT_EQ(cleared, "W00:|G115|\n" + kRoutePrompt);
  std::string without = host.line("E DB0XYZ");
  EXPECT_NE(withFile, without);
  EXPECT_NE(without.find("DB0MID"), std::string::npos) << without;
}

TEST_F(Dialogue, FatalErrorsEndOnlyTheConversation) {
  connect();
  EXPECT_EQ(host.line("L"), "W10:|G111 E G >\nR0");
  std::string g = dir.read("Zelvanor.G"), e = dir.read("Zelvanor.E");
  ASSERT_EQ(std::remove(dir.file("Zelvanor.G").c_str()), 0);
  ASSERT_EQ(std::remove(dir.file("Zelvanor.E").c_str()), 0);
  EXPECT_EQ(host.line("G"), "W00:|Keine Text-Files gefunden!|\nR1");
  // The plug-in stays attached for the next conversation.
  dir.write("Zelvanor.G", g);
  dir.write("Zelvanor.E", e);
  connect();
}

}  // namespace
