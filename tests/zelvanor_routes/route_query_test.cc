// The command-line route query end to end: the route report's bytes on
// standard output and the connect script it leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/zelvanor_routes/route_fixture.h"

namespace {

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Seven stations along one row of subsquares (6.197 km apart), every kind
// of marker on the way out, cost 51 on the first link.
RouteFixture chainNetwork() {
  std::vector<FixtureStation> stations = {{"DB0A1", "JN48AA"}, {"DB0A2", "JN48BA"}, {"DB0A3", "JN48CA"},
                                          {"DB0A4", "JN48DA"}, {"DB0A5", "JN48EA"}, {"DB0A6", "JN48FA"},
                                          {"DB0A7", "JN48GA"}};
  // The fields are from, to, cost, one left at 0, mode, status and value. The links back carry no
  // status, so each marker other than " <---> " shows up only on the way from DB0A1 to DB0A7.
  std::vector<FixtureLink> links = {
      {1, 2, 51, 0, 0, 0, 0},    {2, 1}, {2, 3, 0, 0, 0, 2, 1234}, {3, 2}, {3, 4, 0, 0, 1, 2, 0},
      {4, 3},                    {4, 5, 0, 0, 2, 2, 438},          {5, 4}, {5, 6, 0, 0, 4, 9, -5},
      {6, 5},                    {6, 7, 0, 0, 7, 2, 0},            {7, 6},
  };
  return RouteFixture(stations, links);
}

// Two ways from DB0AAA to DB0DDD: over DB0BBB (cost 2) and over DB0CCC (cost 10).
RouteFixture diamondNetwork() {
  // The stations are the corners of a small rectangle, so both ways are 11 km long and the summary
  // tells them apart by quality alone: cost 2 prints as 99, cost 10 as 96.
  std::vector<FixtureLink> links;
  addBothWays(links, 1, 2, 1);
  addBothWays(links, 1, 3, 5);
  addBothWays(links, 2, 4, 1);
  addBothWays(links, 3, 4, 5);
  return RouteFixture({{"DB0AAA", "JN48AA"}, {"DB0BBB", "JN48BA"}, {"DB0CCC", "JN48AB"}, {"DB0DDD", "JN48BB"}},
                      links);
}

// Six steps of 6.197 km make 37.2, hence 37 in messages 89 and 91; 80 is the quality after the
// first link's cost and 90 the bearing. The marker before the break stays on the upper line with
// its blank. The closing line end is left out because a run whose script fails stops before it.
const std::string kSevenStations =
    "\r\nM84DB0A1-DB0A7\r\n\r\n"
    "DB0A1 <---> DB0A2 <1234> DB0A3 <>-X-<> DB0A4 (438) DB0A5 (-5) \r\n"
    "DB0A6 < ??? > DB0A7\r\n\r\n"
    "M8880 M8937 M9137 M9290\r\n";

TEST(RouteQuery, SevenStationsBreakAfterTheFifth) {
  RouteFixture fixture = chainNetwork();
  // The destination is typed in lower case, but the report shows the callsign as the database has
  // it.
  ProgramResult result = fixture.run({"DB0A1", "db0a7"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, bannerBlock() + kSevenStations + "\r\n");
}

TEST(RouteQuery, SixStationsStandOnOneLine) {
  RouteFixture fixture = chainNetwork();
  // Six stations do not break after the fifth; that happens only once there is a seventh. Five
  // steps make 30.99 km, printed as 31.
  ProgramResult result = fixture.run({"DB0A1", "DB0A6"});
  EXPECT_EQ(result.output, bannerBlock() +
                               "\r\nM84DB0A1-DB0A6\r\n\r\n"
                               "DB0A1 <---> DB0A2 <1234> DB0A3 <>-X-<> DB0A4 (438) DB0A5 (-5) DB0A6\r\n\r\n"
                               "M8880 M8931 M9131 M9290\r\n\r\n");
  // The way back uses the record from 6 to 5, so the marker is " <---> " and not the " (-5) " of
  // the record from 5 to 6.
  result = fixture.run({"DB0A6", "DB0A5"});
  EXPECT_EQ(result.output, bannerBlock() + "\r\nM84DB0A6-DB0A5\r\n\r\nDB0A6 <---> DB0A5\r\n\r\n"
                                             "M88100 M896 M916 M92270\r\n\r\n");
}

TEST(RouteQuery, AFinalCWritesTheConnectScript) {
  RouteFixture fixture = chainNetwork();
  // The capital C must be the last argument. It changes nothing in the report; the script appears
  // in the working directory, named after the destination.
  ProgramResult result = fixture.run({"DB0A1", "DB0A7", "C"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, bannerBlock() + kSevenStations + "\r\n");
  EXPECT_EQ(readWholeFile(fixture.workDirectory() + "/DB0A7.C"),
            "\xFE" " C DB0A1\r\nC DB0A2\r\nC DB0A3\r\nC DB0A4\r\nC DB0A5\r\nC DB0A6\r\nC DB0A7\r\n");
  EXPECT_FALSE(TempDir().exists("DB0A7.C"));

  // A lower-case c is an exclusion entry (void here) and writes nothing.
  RouteFixture other = chainNetwork();
  result = other.run({"DB0A1", "DB0A7", "c"});
  EXPECT_EQ(result.output, bannerBlock() + kSevenStations + "\r\n");
  EXPECT_EQ(readWholeFile(other.workDirectory() + "/DB0A7.C"), "");
}

TEST(RouteQuery, AConnectScriptThatCannotBeCreatedEndsWithItsErrorNumber) {
  RouteFixture fixture = chainNetwork();
  // A directory that already bears the script's name makes the creation fail, whatever rights the
  // test runs with.
  std::filesystem::create_directory(fixture.workDirectory() + "/DB0A7.C");
  ProgramResult result = fixture.run({"DB0A1", "DB0A7", "C"});
  EXPECT_EQ(result.exitCode, EISDIR);
  // The report is out before the script is tried, so the failure costs only the closing line end.
  EXPECT_EQ(result.output, bannerBlock() + kSevenStations);
  EXPECT_FALSE(std::filesystem::exists(fixture.workDirectory() + "/DB0A7.$$$")) << "no scratch file is left";
}

TEST(RouteQuery, AConnectScriptReplacesAnOlderOneWhole) {
  RouteFixture fixture = chainNetwork();
  // The old script has 21 lines against 7 in the new one, so writing over it in place would leave
  // old lines at the end.
  std::string old = "\xFE" " C DB0A1\r\n" + repeated("C DB0OLD\r\n", 20);
  writeWholeFile(fixture.workDirectory() + "/DB0A7.C", old);
  ProgramResult result = fixture.run({"DB0A1", "DB0A7", "C"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readWholeFile(fixture.workDirectory() + "/DB0A7.C"),
            "\xFE" " C DB0A1\r\nC DB0A2\r\nC DB0A3\r\nC DB0A4\r\nC DB0A5\r\nC DB0A6\r\nC DB0A7\r\n");
  EXPECT_FALSE(std::filesystem::exists(fixture.workDirectory() + "/DB0A7.$$$"));
}

TEST(RouteQuery, ExclusionsFromTheCommandLineAndTheFile) {
  RouteFixture fixture = diamondNetwork();
  fixture.writeExclusionFile("\r\nDB0ZZZ\r\ndb0bbb\r\n");
  // DB0XXX and DB0AAA/DB0QQQ are void and missing from the M86 line. The line names the valid
  // entries in slot order, arguments before the file's, with a link written as "from - to". With
  // DB0BBB shut, the dearer way over DB0CCC remains.
  ProgramResult result = fixture.run({"DB0AAA", "DB0DDD", "DB0XXX", "DB0CCC/db0bbb", "DB0AAA/DB0QQQ"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, bannerBlock() +
                               "\r\nM84DB0AAA-DB0DDD\r\nM86 DB0CCC - DB0BBB; DB0BBB; \r\n\r\n"
                               "DB0AAA <---> DB0CCC <---> DB0DDD\r\n\r\n"
                               "M8896 M8911 M918 M9253\r\n\r\n");
  // Only void entries: no exclusion line.
  RouteFixture plain = diamondNetwork();
  result = plain.run({"DB0AAA", "DB0DDD", "DB0XXX", "c"});
  EXPECT_EQ(result.output, bannerBlock() +
                               "\r\nM84DB0AAA-DB0DDD\r\n\r\n"
                               "DB0AAA <---> DB0BBB <---> DB0DDD\r\n\r\n"
                               "M8899 M8911 M918 M9253\r\n\r\n");
}

TEST(RouteQuery, TheMailboxTrailerIsNoEntry) {
  RouteFixture fixture = diamondNetwork();
  const std::string viaBbb = bannerBlock() +
                             "\r\nM84DB0AAA-DB0DDD\r\n\r\n"
                             "DB0AAA <---> DB0BBB <---> DB0DDD\r\n\r\n"
                             "M8899 M8911 M918 M9253\r\n\r\n";
  // Trailer "DB0BBB 1 DB0CCC": the short middle argument marks it.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0DDD", "DB0BBB", "1", "DB0CCC"}).output, viaBbb);
  // A trailer whose middle argument is long is taken as entries.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0DDD", "x", "DB0BBB", "y"}).output,
            bannerBlock() +
                "\r\nM84DB0AAA-DB0DDD\r\nM86 DB0BBB; \r\n\r\n"
                "DB0AAA <---> DB0CCC <---> DB0DDD\r\n\r\n"
                "M8896 M8911 M918 M9253\r\n\r\n");
}

TEST(RouteQuery, UnknownStationsAndNoRoute) {
  std::vector<FixtureLink> links;
  addBothWays(links, 1, 2);
  RouteFixture fixture({{"DB0AAA"}, {"DB0BBB"}, {"DB0CCC"}}, links);
  const std::string start = bannerBlock();
  // An unknown station is quoted as it was typed, and no M84 header is printed.
  EXPECT_EQ(fixture.run({"xx0abc", "DB0AAA"}).output, start + "M82xx0abc M94\r\n");
  // The start is checked first, so with two unknown stations only the start is named.
  EXPECT_EQ(fixture.run({"xx0abc", "yy0abc"}).output, start + "M82xx0abc M94\r\n");
  EXPECT_EQ(fixture.run({"DB0AAA", "xyz"}).output, start + "M82xyz M94\r\n") << "too short for a prefix";
  EXPECT_EQ(fixture.run({"DB0AAA", "QQ0Q"}).output, start + "M82QQ0Q M94\r\n") << "a prefix without match";
  // Both stations are known, so the header is already out when the search finds nothing. DB0CCC
  // has no links at all.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0CCC"}).output, start + "\r\nM84DB0AAA-DB0CCC\r\n\r\nM94\r\n");
  // Start and destination being the same station counts as no route, not as a route of length 0.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0AAA"}).output, start + "\r\nM84DB0AAA-DB0AAA\r\n\r\nM94\r\n");
  ProgramResult result = fixture.run({"DB0AAA", "DB0CCC", "C"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readWholeFile(fixture.workDirectory() + "/DB0CCC.C"), "") << "no route, no script";

  RouteFixture empty({{"DB0AAA"}, {"DB0BBB"}}, {});
  EXPECT_EQ(empty.run({"DB0AAA", "DB0BBB"}).output, start + "\r\nM84DB0AAA-DB0BBB\r\n\r\nM94\r\n");

  // A database that cannot be loaded: its reason, and nothing else.
  std::filesystem::remove(empty.dataDirectory() + "/Zelvanor.FST");
  // The failed load still ends with exit code 0, and the final C has no effect on the output.
  result = empty.run({"DB0AAA", "DB0BBB", "C"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, start + "\r\nM1\r\nM2\r\n\r\nM23\r\n");
}

TEST(RouteQuery, ADestinationOfNineCharactersIsNoPrefix) {
  RouteFixture fixture({{"DB0AAA"}, {"DB0CCC"}, {"DL0BBBBBB"}}, {{1, 3}, {3, 1}});
  // As a prefix, DL0BBBBB would find DL0BBBBBB; nine characters are none.
  EXPECT_EQ(fixture.run({"DB0AAA", "DL0BBBBBX"}).output, bannerBlock() + "M82DL0BBBBBX M94\r\n");
  EXPECT_EQ(fixture.run({"DB0AAA", "dl0bbbbbx1"}).output, bannerBlock() + "M82dl0bbbbbx1 M94\r\n");
  // Eight characters are a prefix, and the search finds the station.
  EXPECT_EQ(fixture.run({"DB0AAA", "DL0BBBBB"}).output,
            bannerBlock() + "\r\nM84DB0AAA-DL0BBBBBB\r\n\r\nDB0AAA <---> DL0BBBBBB\r\n\r\nM88100 M90 M93\r\n\r\n\r\n");
}

TEST(RouteQuery, QualityAndDistanceSummaries) {
  // DB0FAR lies beyond the range of known distances; DB0POL and DB0PON sit
  // half a kilometre apart near the pole; DB0SAM shares DB0AAA's locator.
  std::vector<FixtureLink> links;
  // Links without a cost argument cost 0, so from DB0AAA to DB0BBB the detour over DB0FAR is
  // cheaper than the direct link at 255.
  addBothWays(links, 1, 2, 255);  // DB0AAA - DB0BBB
  addBothWays(links, 1, 3);       // DB0AAA - DB0FAR
  addBothWays(links, 3, 2);       // DB0FAR - DB0BBB
  addBothWays(links, 4, 5);       // DB0POL - DB0PON
  addBothWays(links, 1, 6);       // DB0AAA - DB0SAM
  RouteFixture fixture({{"DB0AAA", "JN48AA"}, {"DB0BBB", "JN48BA"}, {"DB0FAR", "FN20AA"},
                        {"DB0POL", "AR06AV"}, {"DB0PON", "AR06BV"}, {"DB0SAM", "JN48AA"}},
                       links);
  const std::string start = bannerBlock();
  // No distance is known to DB0FAR, so the plain messages 90 and 93 stand where 89, 91 and 92
  // would give kilometres and bearing.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0FAR"}).output,
            start + "\r\nM84DB0AAA-DB0FAR\r\n\r\nDB0AAA <---> DB0FAR\r\n\r\nM88100 M90 M93\r\n\r\n");
  fixture.writeExclusionFile("DB0BBB/DB0AAA\r\n");
  // The legs over DB0FAR have no known length, hence M90, but the direct distance between the two
  // ends is known and gives 6 km at 90 degrees.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0BBB"}).output,
            start + "\r\nM84DB0AAA-DB0BBB\r\nM86 DB0BBB - DB0AAA; \r\n\r\n"
                    "DB0AAA <---> DB0FAR <---> DB0BBB\r\n\r\nM88100 M90 M916 M9290\r\n\r\n");
  // With DB0FAR shut only the direct link at cost 255 is left. The quality message then disappears
  // altogether instead of showing 0.
  fixture.writeExclusionFile("DB0FAR\r\n");
  EXPECT_EQ(fixture.run({"DB0BBB", "DB0AAA"}).output,
            start + "\r\nM84DB0BBB-DB0AAA\r\nM86 DB0FAR; \r\n\r\nDB0BBB <---> DB0AAA\r\n\r\nM896 M916 M92270\r\n\r\n")
      << "cost 255: no quality";
  // Empties the file, because the exclusions of the run before would otherwise apply to the next
  // ones too.
  fixture.writeExclusionFile("");
  EXPECT_EQ(fixture.run({"DB0POL", "DB0PON"}).output,
            start + "\r\nM84DB0POL-DB0PON\r\n\r\nDB0POL <---> DB0PON\r\n\r\nM88100 M891 M911\r\n\r\n")
      << "direct distance not above 1 km: no bearing";
  // Two stations on the same locator are 0 km apart, and that is reported with the same messages
  // 90 and 93 as an unknown distance.
  EXPECT_EQ(fixture.run({"DB0SAM", "DB0AAA"}).output,
            start + "\r\nM84DB0SAM-DB0AAA\r\n\r\nDB0SAM <---> DB0AAA\r\n\r\nM88100 M90 M93\r\n\r\n");
}

// DB0AAA with links to twelve DL0Axx callsigns (DL0A05 has three records)
// and to DL0B01, which follows them.
RouteFixture prefixNetwork() {
  std::vector<FixtureStation> stations = {{"DB0AAA"}};
  for (int i = 1; i <= 12; ++i) {
    std::string callsign = std::string("DL0A") + (i < 10 ? "0" : "") + std::to_string(i);
    // The three DL0A05 records take positions 6 to 8 and DL0B01 comes last at 16, so the loop
    // below has to link by position and not by the number in the callsign.
    for (int copies = i == 5 ? 3 : 1; copies > 0; --copies) stations.push_back({callsign});
  }
  stations.push_back({"DL0B01"});
  std::vector<FixtureLink> links;
  for (int s = 2; s <= static_cast<int>(stations.size()); ++s) addBothWays(links, 1, s);
  return RouteFixture(stations, links);
}

// A route found by prefix ends with one more line end than a route to a callsign typed in full.
// The stations share the default locator and the links cost 0, hence quality 100 and no distances.
std::string prefixRoute(const std::string& destination) {
  return "\r\nM84DB0AAA-" + destination + "\r\n\r\nDB0AAA <---> " + destination +
         "\r\n\r\nM88100 M90 M93\r\n\r\n\r\n";
}

TEST(RouteQuery, ADestinationPrefixGivesAtMostTenRoutes) {
  RouteFixture fixture = prefixNetwork();
  std::string expected = bannerBlock();
  // DL0A05 appears once despite its three records and counts once towards the ten, so DL0A10 still
  // fits.
  for (const char* c : {"DL0A01", "DL0A02", "DL0A03", "DL0A04", "DL0A05", "DL0A06", "DL0A07", "DL0A08", "DL0A09",
                        "DL0A10"}) {
    expected += prefixRoute(c);
  }
  ProgramResult result = fixture.run({"DB0AAA", "dl0a"});
  EXPECT_EQ(result.exitCode, 0);
  // The dots say that more callsigns match, here DL0A11 and DL0A12.
  EXPECT_EQ(result.output, expected + "...\r\n");

  // DL0A1 matches three callsigns, fewer than the limit, so no dots follow.
  expected = bannerBlock() + prefixRoute("DL0A10") + prefixRoute("DL0A11") + prefixRoute("DL0A12");
  EXPECT_EQ(fixture.run({"DB0AAA", "DL0A1"}).output, expected);

  // With a prefix, C applies to the routes found and not to the typed text: the scripts bear the
  // full callsigns of their destinations.
  result = fixture.run({"DB0AAA", "DL0A1", "C"});
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(readWholeFile(fixture.workDirectory() + "/DL0A11.C"), "\xFE" " C DB0AAA\r\nC DL0A11\r\n");
  EXPECT_EQ(readWholeFile(fixture.workDirectory() + "/DL0A12.C"), "\xFE" " C DB0AAA\r\nC DL0A12\r\n");
}

TEST(RouteQuery, EqualCostsTakeTheStationQueuedLast) {
  // DB0BBB and DB0CCC both reach DB0DDD at cost 2; DB0CCC is queued after
  // DB0BBB, so it is expanded first and keeps the route.
  RouteFixture fixture({{"DB0AAA"}, {"DB0BBB"}, {"DB0CCC"}, {"DB0DDD"}},
                       {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}});
  // Quality 99 confirms the total cost of 2. The links exist in one direction only, which is
  // enough for a route.
  EXPECT_EQ(fixture.run({"DB0AAA", "DB0DDD"}).output,
            bannerBlock() + "\r\nM84DB0AAA-DB0DDD\r\n\r\nDB0AAA <---> DB0CCC <---> DB0DDD\r\n\r\n"
                              "M8899 M90 M93\r\n\r\n");
}

TEST(RouteQuery, LinksToStationsOutsideTheTableAreIgnored) {
  // With three stations, valid numbers are 1 to 3. The bad records stand before, between and after
  // the good ones, so the search has to step over them and still find 1 to 2 and 2 to 3.
  RouteFixture fixture({{"DB0AAA"}, {"DB0BBB"}, {"DB0CCC"}},
                       {{-3, 1}, {1, 0}, {1, 2}, {1, 40}, {2, -1}, {2, 1}, {2, 3}, {3, 2}, {3, 32767}, {90, 1}});
  ProgramResult result = fixture.run({"DB0AAA", "DB0CCC"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, bannerBlock() + "\r\nM84DB0AAA-DB0CCC\r\n\r\nDB0AAA <---> DB0BBB <---> DB0CCC\r\n\r\n"
                                             "M88100 M90 M93\r\n\r\n");
}

TEST(RouteQuery, AConnectScriptNameThatIsAPathIsRefused) {
  for (const char* callsign : {"../EVIL", "X/Y", "..", "A\\B", "DB0\x01X"}) {
    std::vector<FixtureStation> stations = {{callsign}, {"DB0AAA"}};
    // The fixture wants its stations in callsign order. Of these names only "X/Y" sorts after
    // DB0AAA and needs the swap; the links run both ways, so the route exists in either order.
    if (stations[1].callsign < stations[0].callsign) std::swap(stations[0], stations[1]);
    RouteFixture fixture(stations, {{1, 2}, {2, 1}});
    ProgramResult result = fixture.run({"DB0AAA", callsign, "C"});
    EXPECT_EQ(result.exitCode, 0) << callsign;
    // The refusal concerns the script alone: the route is reported in full, the notice follows the
    // summary and the exit code stays 0.
    EXPECT_EQ(result.output, bannerBlock() + "\r\nM84DB0AAA-" + callsign + "\r\n\r\nDB0AAA <---> " + callsign +
                                 "\r\n\r\nM88100 M90 M93\r\n"
                                 "Connect-Datei nicht geschrieben: ungueltiges Rufzeichen\r\n\r\n")
        << callsign;
    EXPECT_FALSE(std::filesystem::exists(fixture.workDirectory() + "/" + callsign + ".C")) << callsign;
    EXPECT_FALSE(TempDir().exists("EVIL.C"));
    // This is where "../EVIL" would end up if it were joined to the working directory unchecked.
    EXPECT_EQ(readWholeFile(fixture.workDirectory() + "/../EVIL.C"), "");
    EXPECT_EQ(readWholeFile(fixture.dataDirectory() + "/Y.C"), "");
  }
}

TEST(RouteQuery, MoreEntriesThanSlotsKeepTheRequestUsable) {
  RouteFixture fixture = diamondNetwork();
  fixture.writeExclusionFile(repeated("DB0BBB\r\n", 10));
  std::vector<std::string> arguments = {"DB0AAA", "DB0DDD"};
  // The arguments come before the file, so the first 48 of these 55 take all free slots.
  for (int i = 0; i < 55; ++i) arguments.push_back("DB0CCC");
  ProgramResult result = fixture.run(arguments);
  EXPECT_EQ(result.exitCode, 0);
  // The header is cut at 255 characters, before its line ends; the file's
  // entries found no slot, so the way over DB0BBB stays open.
  EXPECT_EQ(result.output, bannerBlock() + "\r\nM84DB0AAA-DB0DDD\r\nM86 " + repeated("DB0CCC; ", 29) + "D" +
                               "DB0AAA <---> DB0BBB <---> DB0DDD\r\n\r\n"
                               "M8899 M8911 M918 M9253\r\n\r\n");
}

}  // namespace
