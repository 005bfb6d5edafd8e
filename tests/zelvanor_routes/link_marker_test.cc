// Link markers between the stations of a printed route and the quality.
#include "zelvanor/routes/link_marker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/data_directory.h"
#include "tests/support/link_table.h"
#include "zelvanor/core/session_objects.h"

namespace {

// Takes status before mode, as the case table does, while the braces want mode before status;
// mixing the two up would test the wrong marker.
LinkRecord link(int from, int to, int status, int mode, int value, int cost = 0) {
  return ::link({from, to, cost, 0, mode, status, value});
}

void setLinks(TestEngine& e, const std::vector<LinkRecord>& links) { setLinkTable(e.database, 3, links); }

// Clearing the reply buffer first makes the returned text this one marker; quality is a reference,
// so calls that share a variable build on each other's result.
std::string markerFor(TestEngine& e, int from, int to, double& quality) {
  e.conversation.replyBuffer.clear();
  appendLinkMarker(e.session, from, to, quality);
  return std::string(e.conversation.replyBuffer.view());
}

TEST(LinkMarker, MarkerByStatusAndMode) {
  TestEngine e;
  struct Case {
    int status, mode, value;
    std::string marker;
  };
  // Below status 2 mode and value do not matter: {1, 4, 5} still gives " <---> ". From 2 on the
  // mode picks the form, and modes 0, 2 and 4 print the value.
  const Case cases[] = {
      {0, 0, 5, " <---> "},     {1, 4, 5, " <---> "},      {2, 0, 1234, " <1234> "},
      {2, 0, -7, " <-7> "},     {2, 1, 9, " <>-X-<> "},    {255, 3, 9, " <>-X-<> "},
      {2, 2, 438, " (438) "},   {3, 4, -1, " (-1) "},      {2, 5, 1, " < ??? > "},
      {2, 255, 1, " < ??? > "},
  };
  for (const Case& c : cases) {
    // The link to station 3 stands first, so a lookup that stopped at station 1's first link would
    // show " <---> " in every case.
    setLinks(e, {link(1, 3, 0, 0, 0), link(1, 2, c.status, c.mode, c.value)});
    double quality = 100;
    EXPECT_EQ(markerFor(e, 1, 2, quality), c.marker) << c.status << "/" << c.mode;
    EXPECT_EQ(quality, 100);
  }
}

TEST(LinkMarker, QualityFallsWithTheCost) {
  TestEngine e;
  setLinks(e, {link(1, 2, 0, 0, 0, 51), link(2, 3, 0, 0, 0, 255)});
  double quality = 100;
  // 51 is a fifth of 255, so 100 falls to 80; the second call starts from that 80 and cost 255
  // leaves nothing.
  markerFor(e, 1, 2, quality);
  EXPECT_DOUBLE_EQ(quality, 80);
  markerFor(e, 2, 3, quality);
  EXPECT_DOUBLE_EQ(quality, 0);
}

TEST(LinkMarker, TheFirstOfTwoLinksBetweenThePairCounts) {
  TestEngine e;
  // Value and cost both differ, so " <11> " with quality 80 shows that the two come from the same,
  // first record.
  setLinks(e, {link(1, 2, 2, 0, 11, 51), link(1, 2, 2, 2, 22, 0)});
  double quality = 100;
  EXPECT_EQ(markerFor(e, 1, 2, quality), " <11> ");
  EXPECT_DOUBLE_EQ(quality, 80);
}

TEST(LinkMarker, NoLinkNoMarker) {
  TestEngine e;
  // Both links cost 51, so a wrongly matched one would also pull quality below 100; 2 to 1 and 1
  // to 3 exist only in the opposite direction.
  setLinks(e, {link(1, 2, 0, 0, 0, 51), link(3, 1, 0, 0, 0, 51)});
  double quality = 100;
  EXPECT_EQ(markerFor(e, 2, 1, quality), "") << "station 2 starts no link";
  EXPECT_EQ(markerFor(e, 1, 3, quality), "") << "1 has no link to 3";
  EXPECT_EQ(markerFor(e, 4, 1, quality), "") << "beyond the station count";
  EXPECT_EQ(markerFor(e, 0, 1, quality), "");
  EXPECT_EQ(markerFor(e, -3, 1, quality), "");
  EXPECT_EQ(quality, 100);
}

}  // namespace
