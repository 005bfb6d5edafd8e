// The readers of the live tables: callsigns in both forms, the kernel's
// NET/ROM tables, a ROUTES listing and the heard list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zelvlive/heard_records.h"
#include "tools/zelvlive/callsign.h"
#include "tools/zelvlive/heard_list.h"
#include "tools/zelvlive/netrom_tables.h"
#include "tools/zelvlive/routes_listing.h"

namespace {

const char* const kNeighbourLabels = "addr  callsign  dev  qual lock count failed digipeaters\n";
// In a node line w is the number of the route in use, counted from 1, and n says how many groups
// of quality, obsolescence and neighbour number follow, up to three.
const char* const kNodeLabels = "callsign  mnemonic w n qual obs neigh qual obs neigh qual obs neigh\n";

// The normal form is upper case, drops an SSID of 0 and strips its leading zero, so "DB0ABC-05"
// becomes "DB0ABC-5". The limits are tried from both sides: SSID 15 passes and 16 fails, six
// characters pass and seven fail.
TEST(ZelvliveCallsign, TextFormsAreNormalisedOrRefused) {
  struct Case {
    const char* text;
    const char* normal;  // nullptr: corrupt
  } cases[] = {
      {"DB0ABC", "DB0ABC"},   {"db0abc", "DB0ABC"},   {"DB0ABC-0", "DB0ABC"}, {"DB0ABC-15", "DB0ABC-15"},
      {"DB0ABC-05", "DB0ABC-5"}, {"DB0ABC-16", nullptr}, {"DB0ABC-", nullptr},  {"-1", nullptr},
      {"DB0ABCD", nullptr},   {"DB0+BC", nullptr},    {"*", nullptr},         {"", nullptr},
      {"DB0ABC-1-2", nullptr}, {"DB0ABC-1x", nullptr},
  };
  for (const Case& c : cases) {
    // An empty optional means refused. The value_or text below lets a wrong refusal show up as a
    // readable mismatch, and *got is evaluated only when the expectation has failed, hence only
    // when a value is there.
    std::optional<std::string> got = normalCallsign(c.text);
    if (c.normal)
      EXPECT_EQ(got.value_or("(corrupt)"), c.normal) << c.text;
    else
      EXPECT_FALSE(got) << c.text << " gave " << *got;
  }
}

TEST(ZelvliveCallsign, ShiftedAddressesAreDecodedOrRefused) {
  // The reader gets a bare pointer without a length, so each input has to hold a whole AX.25
  // address of 7 bytes: six characters shifted left by one bit, then the SSID byte.
  auto decode = [](std::string bytes) { return shiftedCallsign(reinterpret_cast<const unsigned char*>(bytes.data())); };
  EXPECT_EQ(decode(shifted("DB0ABC")).value_or("?"), "DB0ABC");
  EXPECT_EQ(decode(shifted("DB0ABC-15")).value_or("?"), "DB0ABC-15");
  EXPECT_EQ(decode(shifted("DL1A-0")).value_or("?"), "DL1A");
  std::string withExtensionBit = shifted("DB0ABC-3");
  // The SSID sits in bits 1 to 4 of this byte, so setting bits 0 and 7 must leave the 3 as it was.
  withExtensionBit[6] = static_cast<char>(withExtensionBit[6] | 0x81);  // end-of-address and H bits
  EXPECT_EQ(decode(withExtensionBit).value_or("?"), "DB0ABC-3");

  // In the six character bytes, unlike the SSID byte, a set low bit is an error: '0' is 0x30,
  // shifted 0x60, and becomes 0x61 here.
  std::string oddByte = shifted("DB0ABC");
  oddByte[2] = static_cast<char>(oddByte[2] | 1);
  std::string inner = shifted("DB0ABC");
  inner[2] = ' ' << 1;  // a blank inside the callsign
  std::string sign = shifted("DB0ABC");
  sign[3] = '+' << 1;
  for (const std::string& bytes : {oddByte, inner, sign, shifted(""), std::string(7, '\0')})
    EXPECT_FALSE(decode(bytes)) << shownBytes(reinterpret_cast<const unsigned char*>(bytes.data()), 7);
}

TEST(ZelvliveNetrom, NeighbourLinesByColumn) {
  std::vector<CorruptEntry> corrupt;
  std::string table = std::string(kNeighbourLabels) +
                      "00001 DB0ABC-0  ax0   200    0     5      0\n"
                      "00002 db0xyz-15 ???     0    1     1      3 DB0DIG DL1AB-7\n"
                      "00003 DB0ABC-16 ax0   200    0     5      0\n"
                      "00004 *         ax0   200    0     5      0\n"
                      "00005 DB0QQQ    bpq0  100    0     2      0 DB0+X\n"
                      "00006 DB0RRR    ax0   300    0     2      0\n"
                      "\n"
                      "00007 DB0CUT    ax0   1";
  std::vector<Neighbour> n = parseNeighbours(table, corrupt);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].number, 1);
  EXPECT_EQ(n[0].callsign, "DB0ABC");
  EXPECT_EQ(n[0].device.value_or("-"), "ax0");
  EXPECT_EQ(n[0].quality, 200);
  EXPECT_EQ(n[0].routeCount, 5);
  EXPECT_EQ(n[1].callsign, "DB0XYZ-15");
  EXPECT_FALSE(n[1].device);
  EXPECT_EQ(n[1].quality, 0);
  EXPECT_TRUE(n[1].locked);
  EXPECT_EQ(n[1].failed, 3);
  EXPECT_EQ(n[1].digipeaters, (std::vector<std::string>{"DB0DIG", "DL1AB-7"}));
  EXPECT_EQ(n[2].callsign, "DB0QQQ");  // kept; its corrupt digipeater is reported
  EXPECT_TRUE(n[2].digipeaters.empty());

  std::vector<std::string> shown;
  for (const CorruptEntry& c : corrupt) shown.push_back(c.source + " " + c.where + " " + c.reason + " " + c.text);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "nr_neigh line 4 corrupt callsign DB0ABC-16",
                       "nr_neigh line 5 corrupt callsign *",
                       "nr_neigh line 6 corrupt callsign DB0+X",
                       "nr_neigh line 7 malformed line 00006 DB0RRR    ax0   300    0     2    ...",
                   }));
}

TEST(ZelvliveNetrom, NodeLinesWithOneToThreeRoutes) {
  std::vector<CorruptEntry> corrupt;
  // Two lines contradict themselves and are malformed: DB0BAD announces 2 routes but carries one,
  // and DB0INU names route 3 as in use with only 2 present. DB0+AB has sound numbers, so its
  // report is about the callsign.
  std::string table = std::string(kNodeLabels) +
                      "DB0ABC    ABC      1 1  200   6 00001\n"
                      "DB0XYZ-15 *        2 3  100   6 00001  180   5 00002    0   3 00003\n"
                      "DB0TWO    TWO      1 2  150   6 00002  120   4 00001\n"
                      "DB0BAD    BAD      1 2  150   6 00002\n"
                      "DB0+AB    BAD      1 1   50   6 00001\n"
                      "DB0INU    INU      3 2  150   6 00002  120   4 00001\n"
                      "DB0CUT    CUT      1 1  2";
  std::vector<Node> n = parseNodes(table, corrupt);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].callsign, "DB0ABC");
  EXPECT_EQ(n[0].mnemonic, "ABC");
  ASSERT_EQ(n[0].routes.size(), 1u);
  EXPECT_EQ(n[0].routes[0].quality, 200);
  EXPECT_EQ(n[0].routes[0].neighbour, 1);
  EXPECT_EQ(n[1].callsign, "DB0XYZ-15");
  // A mnemonic of "*" stands for none and is read as an empty string.
  EXPECT_EQ(n[1].mnemonic, "");
  EXPECT_EQ(n[1].routeInUse, 2);
  ASSERT_EQ(n[1].routes.size(), 3u);
  EXPECT_EQ(n[1].routes[1].quality, 180);
  // A route of quality 0 still counts as a route; dropping it would leave two where the line
  // announces 3.
  EXPECT_EQ(n[1].routes[2].quality, 0);
  EXPECT_EQ(n[1].routes[2].obsolescence, 3);
  EXPECT_EQ(n[2].routes.size(), 2u);
  ASSERT_EQ(corrupt.size(), 3u);
  EXPECT_EQ(corrupt[0].where + " " + corrupt[0].reason, "line 5 malformed line");
  EXPECT_EQ(corrupt[1].where + " " + corrupt[1].reason + " " + corrupt[1].text, "line 6 corrupt callsign DB0+AB");
  EXPECT_EQ(corrupt[2].where + " " + corrupt[2].reason, "line 7 malformed line");
}

TEST(ZelvliveNetrom, TheFirstLineIsSkippedWhateverItsLabels) {
  for (const char* labels : {"addr  callsign  dev  qual lock count failed digipeaters\n",
                             "#     callsign  dev  qual lock count failed digipeaters\n"}) {
    // One vector serves all three calls, so the last check proves that neither the labels, nor a
    // table of labels alone, nor empty input leaves a report. Its message may index corrupt[0]
    // because it is evaluated only if the vector is not empty.
    std::vector<CorruptEntry> corrupt;
    EXPECT_EQ(parseNeighbours(std::string(labels) + "00001 DB0ABC    ax0   200    0     5      0\n", corrupt).size(), 1u);
    EXPECT_TRUE(parseNeighbours(labels, corrupt).empty());  // an empty table
    EXPECT_TRUE(parseNeighbours("", corrupt).empty());
    EXPECT_TRUE(corrupt.empty()) << corrupt[0].text;
  }
}

TEST(ZelvliveRoutes, ListingLines) {
  std::vector<CorruptEntry> corrupt;
  std::vector<ListedRoute> r = parseRoutesListing(
      "DB0NOD:NOD} Routes:\r\n"
      "> 1 DB0ABC-15  200 4!\r\n"
      "  2 db0xyz     150 12\r\n"
      ">3 DB0QQQ-0   0 0 !\r\n"
      "  4 DB0+X      100 1\r\n"
      "  5 DB0ABC\r\n"
      "  6 DB0CUT 100 1",
      corrupt);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_TRUE(r[0].inUse);
  EXPECT_TRUE(r[0].locked);
  EXPECT_EQ(r[0].port, 1);
  EXPECT_EQ(r[0].callsign, "DB0ABC-15");
  EXPECT_EQ(r[0].quality, 200);
  EXPECT_EQ(r[0].nodeCount, 4);
  EXPECT_FALSE(r[1].inUse);
  EXPECT_FALSE(r[1].locked);
  EXPECT_EQ(r[1].callsign, "DB0XYZ");
  EXPECT_EQ(r[1].nodeCount, 12);
  EXPECT_TRUE(r[2].inUse);
  EXPECT_TRUE(r[2].locked);
  EXPECT_EQ(r[2].callsign, "DB0QQQ");
  EXPECT_EQ(r[2].quality, 0);
  ASSERT_EQ(corrupt.size(), 2u);
  EXPECT_EQ(corrupt[0].where + " " + corrupt[0].reason, "line 5 corrupt callsign");
  EXPECT_EQ(corrupt[1].where + " " + corrupt[1].reason, "line 6 malformed line");
}

TEST(ZelvliveHeard, RecordsOfBothLayoutsWithGapsAndACutEnd) {
  // The time fields are 8 or 4 bytes wide depending on the layout. The times used here stay below
  // 2147483647, so the same values fit both widths.
  for (int timeSize : {8, 4}) {
    SCOPED_TRACE(timeSize);
    // Gaps are skipped silently but still counted: the stations are records 1 and 3, the gaps 2
    // and 4, which makes the two bad records 5 and 6.
    std::string file = heardRecord({"DB0ABC", "ax0", 0, 1700000000, 1690000000, 42}, timeSize) +
                       heardGap(timeSize) +
                       heardRecord({"DB0XYZ-15", "bpq0", 2, 1700000100, 1700000000, 3}, timeSize) +
                       heardGap(timeSize);
    std::string corruptRecord = heardRecord({"DB0ABC", "ax0", 0, 1, 1, 1}, timeSize);
    // The record starts with the shifted callsign, so this gives its first character a set low
    // bit. The report shows the bytes in hex: 01, then 84, which is 'B' (0x42) shifted left.
    corruptRecord[0] = 1;
    // The callsign is good here; the count of 9 digipeaters alone makes the record malformed.
    std::string tooManyDigipeaters = heardRecord({"DB0QQQ", "ax0", 9, 1, 1, 1}, timeSize);
    file += corruptRecord + tooManyDigipeaters;
    std::string last = heardRecord({"DB0CUT", "ax0", 0, 1700000000, 1700000000, 1}, timeSize);
    // One byte short of a record is enough for the tail to be left out without a report.
    file += last.substr(0, last.size() - 1);

    std::vector<CorruptEntry> corrupt;
    std::vector<HeardStation> h = parseHeardList(file, HeardLayout{static_cast<std::size_t>(timeSize)}, corrupt);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].callsign, "DB0ABC");
    EXPECT_EQ(h[0].port, "ax0");
    EXPECT_EQ(h[0].frames, 42u);
    EXPECT_EQ(h[0].digipeaterCount, 0u);
    EXPECT_EQ(h[0].lastHeard, 1700000000);
    EXPECT_EQ(h[0].firstHeard, 1690000000);
    EXPECT_EQ(h[1].callsign, "DB0XYZ-15");
    EXPECT_EQ(h[1].digipeaterCount, 2u);
    EXPECT_EQ(h[1].lastHeard, 1700000100);
    ASSERT_EQ(corrupt.size(), 2u);
    EXPECT_EQ(corrupt[0].where + " " + corrupt[0].reason, "record 5 corrupt callsign");
    EXPECT_EQ(corrupt[0].text.substr(0, 6), "01 84 ");
    EXPECT_EQ(corrupt[1].where + " " + corrupt[1].reason, "record 6 malformed record");
  }
  // The layout of this host must have the size that the test's record builder uses by default.
  EXPECT_EQ(kHostHeardLayout.recordSize(), heardGap().size());
}

}  // namespace
