/*
 * Feeds single field texts to the parsers of zelvcomp and compares the stored form or the refusal.
 * The parsers return an optional that is empty for bad input, while callsignProblem returns a
 * message that is empty for good input, so the checks on it read the other way round.
 */
#include "tools/zelvcomp/text_fields.h"

#include <gtest/gtest.h>

TEST(ZelvcompFields, Frequency) {
  struct Case {
    const char* text;
    // Accepted values fill nine characters, right-aligned with three decimals: "438.2" becomes two
    // spaces and "438.200". A blank text gives nine spaces, and "-1.0" is the one negative value
    // taken, kept with its single decimal.
    std::optional<std::string> stored;
  } cases[] = {
      {"438.2", "  438.200"},   {" 438.200 ", "  438.200"}, {"144.8", "  144.800"},
      {"1296", " 1296.000"},    {"00438.5", "  438.500"},   {"99999.999", "99999.999"},
      {"0.5", "    0.500"},     {"", "         "},          {"   ", "         "},
      {"-1.0", "     -1.0"},    {"100000", std::nullopt},   {"438.2000", std::nullopt},
      {"438,2", std::nullopt},  {".5", std::nullopt},       {"438.", std::nullopt},
      {"-1", std::nullopt},     {"-2.0", std::nullopt},     {"0", std::nullopt},
      {"0.000", std::nullopt},  {"4 38", std::nullopt},     {"abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseFrequency(c.text), c.stored) << "\"" << c.text << "\"";
}

TEST(ZelvcompFields, DateLocatorInteger) {
  EXPECT_EQ(parseDate("9405"), "9405");
  EXPECT_EQ(parseDate(" 0112 "), "0112");
  // The last two digits are a month from 01 to 12, so 9400 and 9413 lie just outside.
  for (const char* bad : {"9400", "9413", "940", "94051", "94a5", ""}) EXPECT_FALSE(parseDate(bad)) << bad;

  EXPECT_EQ(parseLocator("jn48aa"), "JN48AA");
  // The highest locator: the first pair of letters ends at R and the last at X, which is why
  // SN48AA and JN48AY are refused below.
  EXPECT_EQ(parseLocator("RR99XX"), "RR99XX");
  EXPECT_EQ(parseLocator(""), "      ");
  for (const char* bad : {"JN48A", "JN48AAA", "SN48AA", "JN48AY", "J148AA", "JNA8AA"}) {
    EXPECT_FALSE(parseLocator(bad)) << bad;
  }

  EXPECT_EQ(parseInteger("-2147483648", INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(parseInteger(" 255 ", 0, 255), 255);
  EXPECT_FALSE(parseInteger("2147483648", INT32_MIN, INT32_MAX));
  // Twenty digits do not fit into 64 bits either, so a parser must notice the overflow and not
  // wrap around into the range.
  EXPECT_FALSE(parseInteger("99999999999999999999", INT32_MIN, INT32_MAX));
  for (const char* bad : {"256", "-1", "", "-", "1e3", "+5", "1 2"}) EXPECT_FALSE(parseInteger(bad, 0, 255)) << bad;
}

TEST(ZelvcompFields, Callsign) {
  EXPECT_EQ(callsignProblem("DB0ABC-15"), "");
  EXPECT_EQ(callsignProblem("OE7X"), "");
  EXPECT_NE(callsignProblem(""), "");
  // Ten characters, one more than DB0ABC-15 above, which just fits.
  EXPECT_NE(callsignProblem("DB0ABCD-15"), "");
  EXPECT_NE(callsignProblem("db0abc"), "");
  EXPECT_NE(callsignProblem(" DB0ABC"), "");
  EXPECT_NE(callsignProblem("DB0/ABC"), "");
  EXPECT_EQ(paddedCallsign("DB0A"), "DB0A     ");
}
