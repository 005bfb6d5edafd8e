// Exclusion entries: the 19-character field, link entries, appending and
// the exclusion file.
#include <gtest/gtest.h>

#include <string>

#include "tests/zelvanor_routes/route_fixture.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_search.h"

namespace {

// Loads four stations and no links. The station numbers expected in the tests are 1-based
// positions in this list, so DB0AAA is 1 and OE1XYZ is 4. Slots 1 and 2 stand for start and
// destination, which is why the count begins at 2 and the first appended entry lands in slot 3.
class RouteEntries : public ::testing::Test {
 protected:
  RouteEntries() : fixture_({{"DB0AAA"}, {"DB0BBB"}, {"DL1ABCDEF"}, {"OE1XYZ"}}, {}) {}
  void SetUp() override {
    ASSERT_TRUE(fixture_.loadInProcess(e));
    e.conversation.route.routeEntryCount = 2;
  }
  RouteFixture fixture_;
  TestEngine e;
};

// A valid entry sets either station or both link ends and leaves the rest 0. A void one can still
// keep the half that was found: "DB0AAA/DB0ZZZ" gives linkFrom 1 and linkTo 0.
struct EntryCase {
  std::string text;
  bool isVoid;
  int station;
  int linkFrom;
  int linkTo;
};

TEST_F(RouteEntries, ParsesStationAndLinkEntries) {
  const EntryCase cases[] = {
      {"DB0AAA", false, 1, 0, 0},
      {"oe1xyz", false, 4, 0, 0},
      {"DB0AAA    a comment beyond the field", false, 1, 0, 0},
      {"DL1ABCDEF", false, 3, 0, 0},
      {" DB0AAA", true, 0, 0, 0},
      {"", true, 0, 0, 0},
      {"DB0ZZZ", true, 0, 0, 0},
      {"DB0AAA DB0BBB", true, 0, 0, 0},
      {"DB0AAA/DB0BBB", false, 0, 1, 2},
      {"db0bbb/Db0aaa", false, 0, 2, 1},
      {"DL1ABCDEF/OE1XYZ", false, 0, 3, 4},
      {"DB0AAA   /DB0BBB   /OE1XYZ", false, 0, 1, 2},
      {"DB0AAA/DB0BBB/OE1XYZ", true, 0, 1, 0},
      {"DB0AAA/DB0ZZZ", true, 0, 1, 0},
      {"/DB0BBB", true, 0, 0, 2},
      // A first callsign of 10 characters cuts the second one short.
      {"DL1ABCDEFG/DB0AAA", true, 0, 3, 0},
      // A "/" beyond the 19th character does not count.
      {"DB0AAA             /DB0BBB", false, 1, 0, 0},
  };
  for (const EntryCase& c : cases) {
    RouteRequest& r = e.conversation.route;
    // The 99s show that each parse overwrites all three fields of its slot, so nothing of an
    // earlier entry survives, even when the new one is void.
    r.excludedStation[7] = r.excludedLinkFrom[7] = r.excludedLinkTo[7] = 99;
    EXPECT_EQ(parseRouteEntry(e.session, c.text, 7), c.isVoid) << c.text;
    EXPECT_EQ(r.excludedStation[7], c.station) << c.text;
    EXPECT_EQ(r.excludedLinkFrom[7], c.linkFrom) << c.text;
    EXPECT_EQ(r.excludedLinkTo[7], c.linkTo) << c.text;
  }
  // Slots run from 1 to 50. The text is a valid station, so the void result comes from the slot
  // number alone, and slot 0 stays untouched.
  EXPECT_TRUE(parseRouteEntry(e.session, "DB0AAA", 0));
  EXPECT_TRUE(parseRouteEntry(e.session, "DB0AAA", 51));
  EXPECT_EQ(e.conversation.route.excludedStation[0], 0);
}

TEST_F(RouteEntries, AVoidEntryLeavesItsSlotToTheNext) {
  // The count moves on only for a valid entry: DB0ZZZ leaves it at 2, DB0BBB takes slot 3, the
  // empty text takes none and the link takes slot 4.
  appendRouteEntry(e.session, "DB0ZZZ");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 2);
  appendRouteEntry(e.session, "DB0BBB");
  appendRouteEntry(e.session, "");
  appendRouteEntry(e.session, "DB0AAA/OE1XYZ");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 4);
  EXPECT_EQ(e.conversation.route.excludedStation[3], 2);
  EXPECT_EQ(e.conversation.route.excludedLinkFrom[4], 1);
  EXPECT_EQ(e.conversation.route.excludedLinkTo[4], 4);
}

TEST_F(RouteEntries, EntriesBeyondTheFiftySlotsAreDropped) {
  // Pass i fills slot i + 3, so slot 50 gets pass 47, which is odd and therefore DB0AAA, station
  // 1. The passes from 48 on find no slot.
  for (int i = 0; i < 60; ++i) appendRouteEntry(e.session, i % 2 ? "DB0AAA" : "OE1XYZ");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 50);
  EXPECT_EQ(e.conversation.route.excludedStation[50], 1);
  // Without start and destination slots nothing is appended.
  e.conversation.route.routeEntryCount = 0;
  appendRouteEntry(e.session, "DB0AAA");
  EXPECT_EQ(e.conversation.route.routeEntryCount, 0);
}

TEST_F(RouteEntries, TheExclusionFileAppendsItsLines) {
  readExclusionFile(e.session);
  EXPECT_EQ(e.conversation.route.routeEntryCount, 2) << "no file, no entries";

  // The blank lines and DB0ZZZ are void and use no slot. "DL1ABCDEF/DB0AAA" and its three blanks
  // fill exactly 19 characters, so the text behind them is not read. The last line ends in a bare
  // line feed and still counts.
  fixture_.writeExclusionFile("\r\nDB0ZZZ\r\ndb0bbb\r\nDL1ABCDEF/DB0AAA   and more text\r\n   \r\nOE1XYZ\n");
  // An entry made before the file is read keeps slot 3; the file's four valid lines follow in
  // slots 4 to 6 and the count ends at 6.
  appendRouteEntry(e.session, "DB0AAA");
  readExclusionFile(e.session);
  const RouteRequest& r = e.conversation.route;
  ASSERT_EQ(r.routeEntryCount, 6);
  EXPECT_EQ(r.excludedStation[3], 1);
  EXPECT_EQ(r.excludedStation[4], 2);
  EXPECT_EQ(r.excludedLinkFrom[5], 3);
  EXPECT_EQ(r.excludedLinkTo[5], 1);
  EXPECT_EQ(r.excludedStation[6], 4);
}

TEST_F(RouteEntries, ALongExclusionFileFillsTheFreeSlotsOnly) {
  std::string lines;
  // Repeated callsigns are not merged: each line takes a slot of its own until the 48 free ones
  // are used up.
  for (int i = 0; i < 100; ++i) lines += "DB0BBB\r\n";
  fixture_.writeExclusionFile(lines);
  readExclusionFile(e.session);
  EXPECT_EQ(e.conversation.route.routeEntryCount, 50);
}

}  // namespace
