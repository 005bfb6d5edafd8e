#include "common/charset.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace {

TEST(Charset, EveryCodePage437CharacterGoesAndComesBack) {
  for (Charset set : {Charset::cp437, Charset::utf8, Charset::latin1}) {
    SCOPED_TRACE(std::string(charsetName(set)));
    int standIns = 0;
    for (int byte = 0; byte < 256; ++byte) {
      std::string text(1, static_cast<char>(byte));
      std::string shown = toUserCharset(text, set);
      if (shown == std::string(1, kStandIn) && byte != kStandIn) {
        ++standIns;
        continue;
      }
      InputDecoder decoder(set);
      EXPECT_EQ(decoder.take(shown), text) << byte;
    }
    // Latin-1 lacks the 48 box characters, 24 of the Greek and mathematical
    // ones and the peseta, florin and reversed not signs; the others lack none.
    EXPECT_EQ(standIns, set == Charset::latin1 ? 75 : 0);
  }
}

TEST(Charset, KnownFormsBothWays) {
  const std::string cp437 = "57\xF8 N Gew\x84hlte \xC4\xB3";  // degree sign, umlaut, box characters
  EXPECT_EQ(toUserCharset(cp437, Charset::utf8), "57\xC2\xB0 N Gew\xC3\xA4hlte \xE2\x94\x80\xE2\x94\x82");
  EXPECT_EQ(toUserCharset(cp437, Charset::latin1), "57\xB0 N Gew\xE4hlte ??");
  EXPECT_EQ(InputDecoder(Charset::latin1).take("\xE4\xB0\xFE"), "\x84\xF8?");  // thorn is not in code page 437
}

TEST(Charset, Utf8InputCutAnywhereAndBrokenInput) {
  InputDecoder decoder(Charset::utf8);
  EXPECT_EQ(decoder.take("a\xC3"), "a");
  EXPECT_EQ(decoder.take("\xA4" "b\xE2\x94"), "\x84" "b");
  EXPECT_EQ(decoder.take("\x80"), "\xC4");
  const std::pair<const char*, const char*> broken[] = {
      {"\xFF", "?"},                // never in UTF-8
      {"\x80x", "?x"},              // a continuation without a start
      {"\xC3x", "?x"},              // a sequence broken off
      {"\xC0\x80", "?"},            // overlong NUL
      {"\xF0\x9F\x98\x80", "?"},    // no form in code page 437
      {"\xE2\x82\xAC", "?"},        // the euro sign neither
  };
  for (const auto& [input, expected] : broken) EXPECT_EQ(InputDecoder(Charset::utf8).take(input), expected) << input;
}

}  // namespace

TEST(Utf8LineAsCp437, OnlyValidUtf8BeyondAsciiIsConverted) {
  struct Case {
    std::string line;
    std::optional<std::string> cp437;
  } cases[] = {
      {"N\xC3\xBCrnberg", "N\x81rnberg"},         // ü
      {"5 \xE2\x82\xAC und \xC3\x9F", "5 ? und \xE1"},  // € has no form, ß has
      {"plain ASCII", std::nullopt},
      {"N\x81rnberg", std::nullopt},               // code page 437 already
      {"\xC0\xAE overlong", std::nullopt},         // an overlong form of "."
      {"\xE0\x80\xAF overlong", std::nullopt},
      {"\xED\xA0\x80 surrogate", std::nullopt},
      {"\xF4\x90\x80\x80 beyond", std::nullopt},
      {"cut \xC3", std::nullopt},
      {"\xC3\xBC and \x81", std::nullopt},         // mixed in one line: code page 437
  };
  for (const Case& c : cases) EXPECT_EQ(utf8LineAsCp437(c.line), c.cp437) << c.line;
}
