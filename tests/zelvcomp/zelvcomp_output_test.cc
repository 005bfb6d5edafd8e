// The database zelvcomp writes: exact bytes, limits, time stamps, the CLI.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/dos_path.h"
#include "tests/zelvcomp/zelvcomp_test_support.h"

namespace {

// Builders for expected bytes, laid out by hand at the file's offsets.
void putText(std::string& bytes, std::size_t offset, std::size_t capacity, const std::string& text) {
  // A length byte, then the text filled up with spaces to the capacity, which the text must not
  // exceed. "ZB" at offset 34 with capacity 6 gives a 2 at 34, the letters at 35 and 36, and
  // spaces at 37 to 40. Text passed in already padded counts its spaces in the length.
  bytes[offset] = static_cast<char>(text.size());
  bytes.replace(offset + 1, capacity, text + std::string(capacity - text.size(), ' '));
}

// Low byte first, with negative values in two's complement: 9600 in four bytes is 80 25 00 00, and
// -5 is FB FF FF FF.
void putNumber(std::string& bytes, std::size_t offset, std::int64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One station record of 48 bytes. A text field takes one byte more than its capacity, so the
// locator at 41 ends exactly at byte 47. Byte 10 is not set and stays zero.
std::string stationBytes(const std::string& callsign, int kind, const std::string& date, int p1, int p2, int p3,
                         const std::string& frequency, std::int32_t access, const std::string& shortName,
                         const std::string& locator) {
  std::string r(48, '\0');
  putText(r, 0, 9, callsign);
  r[11] = static_cast<char>(kind);
  putText(r, 12, 4, date);
  r[17] = static_cast<char>(p1);
  r[18] = static_cast<char>(p2);
  r[19] = static_cast<char>(p3);
  putText(r, 20, 9, frequency);
  putNumber(r, 30, access, 4);
  putText(r, 34, 6, shortName);
  putText(r, 41, 6, locator);
  return r;
}

// One link record of 25 bytes. The ends are station record numbers counted from 1, and the bytes
// from 17 on stay zero.
std::string linkBytes(int from, int to, int kind, int mode, const std::string& date, std::int32_t value,
                      int status, int cost) {
  std::string r(25, '\0');
  putNumber(r, 0, from, 2);
  putNumber(r, 2, to, 2);
  r[4] = static_cast<char>(kind);
  r[5] = static_cast<char>(mode);
  putText(r, 6, 4, date);
  putNumber(r, 11, value, 4);
  r[15] = static_cast<char>(status);
  r[16] = static_cast<char>(cost);
  return r;
}

// Both counts take two bytes, low byte first: 5000 stations are stored as 88 13.
std::string header(int stations, int links) {
  std::string h(4, '\0');
  putNumber(h, 0, stations, 2);
  putNumber(h, 2, links, 2);
  return h;
}

}  // namespace

TEST(ZelvcompOutput, TinyNetworkByteForByte) {
  TempDir dir;
  // The second DB0ZZB line leaves fields empty and takes kind, date, the three numbers and the
  // locator from the record before it. The last two fields of a line have no place in the
  // database, and the blank line gives no record.
  dir.write("Zelvanor.STN", dosLines({
                                "DB0ZZB,2,9405,1,2,3,438.2,9600,ZB,jn48aa,Site of ZZB,Remark with nothing",
                                "DB0ZZB,,,,,,144.8,-5,ZB2,,,",
                                "",
                                "DB0AAA-1,3,9601,0,7,255, -1.0 ,,,,,",
                                "DB0AAA,0,9512,0,7,255,-1.0,,,,,",
                                "DB0A,4,0101,6,22,8,,2147483647,ABCDEF,RR99XX,,",
                            }));
  // Callsigns match in either case and with spaces around them. The comment and the blank line are
  // skipped, so three links remain and make six records.
  dir.write("Zelvanor.LNK", dosLines({
                                "# FROM,TO,KIND,MODE,YYMM,VALUE,STATUS,COST",
                                "DB0ZZB,db0aaa,1,2,9405,9600,0,10",
                                "",
                                " DB0A , DB0ZZB ,6,4,9511,-1,3,255",
                                "DB0AAA-1,DB0ZZB,0,0,9601,1200,2,0",
                            }));
  ProgramResult result = runZelvcomp(dir);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output, "Zelvanor.FST: 5 station records, 6 link records\n");

  // Stations by callsign: DB0A (1), DB0AAA (2), DB0AAA-1 (3), DB0ZZB (4 and 5, in input order).
  std::string expected = header(5, 6);
  // Callsign and frequency are stored at full width, so their length byte is 9 even for an empty
  // frequency. The short name ZB further down keeps its real length of 2, while an empty one is
  // stored as six spaces.
  expected += stationBytes("DB0A     ", 4, "0101", 6, 22, 8, "         ", 2147483647, "ABCDEF", "RR99XX");
  expected += stationBytes("DB0AAA   ", 0, "9512", 0, 7, 255, "     -1.0", 0, "      ", "      ");
  expected += stationBytes("DB0AAA-1 ", 3, "9601", 0, 7, 255, "     -1.0", 0, "      ", "      ");
  // 438.2 is written with three decimals and set to the right, but -1.0 keeps its single one.
  expected += stationBytes("DB0ZZB   ", 2, "9405", 1, 2, 3, "  438.200", 9600, "ZB", "JN48AA");
  expected += stationBytes("DB0ZZB   ", 2, "9405", 1, 2, 3, "  144.800", -5, "ZB2", "JN48AA");
  // Every line in both directions, by starting station, a station's links in line order;
  // a link ends at the first record of its partner.
  expected += linkBytes(1, 4, 6, 4, "9511", -1, 3, 255);
  expected += linkBytes(2, 4, 1, 2, "9405", 9600, 0, 10);
  expected += linkBytes(3, 4, 0, 0, "9601", 1200, 2, 0);
  expected += linkBytes(4, 2, 1, 2, "9405", 9600, 0, 10);
  expected += linkBytes(4, 1, 6, 4, "9511", -1, 3, 255);
  expected += linkBytes(4, 3, 0, 0, "9601", 1200, 2, 0);
  EXPECT_EQ(dir.read("Zelvanor.FST"), expected);
  EXPECT_FALSE(dir.exists("Zelvanor.$$$"));
}

TEST(ZelvcompOutput, EmptySourcesGiveAnEmptyDatabase) {
  TempDir dir;
  dir.write("Zelvanor.STN", "\r\n   \r\n");
  dir.write("Zelvanor.LNK", "# nothing yet\r\n");
  ASSERT_EQ(runZelvcomp(dir).exitCode, 0);
  // Sources without any record are no error: the database is then just the four zero bytes of the
  // header.
  EXPECT_EQ(dir.read("Zelvanor.FST"), header(0, 0));
}

TEST(ZelvcompOutput, NamesInAnyCaseInADirectoryOrGivenOneByOne) {
  TempDir dir;
  dir.write("db/zelvanor.stn", "DB0A,0,9405,0,0,0,,,,,,\n");
  dir.write("db/ZELVANOR.LNK", "");
  dir.write("db/Zelvanor.fst", "old");
  ProgramResult result = runZelvcomp(dir, {"db"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(dir.read("db/Zelvanor.fst").size(), 4u + 48u);  // replaced under its own spelling
  // Where file names are case-sensitive, a second database under the default spelling would go
  // unnoticed without this check.
  EXPECT_FALSE(dir.exists("db/Zelvanor.FST"));

  result = runZelvcomp(dir, {"db/zelvanor.stn", "db/ZELVANOR.LNK", "out/test.fst"});
  EXPECT_EQ(result.exitCode, 1);  // no such directory
  dir.makeDirectory("out");
  result = runZelvcomp(dir, {"db/zelvanor.stn", "db/ZELVANOR.LNK", "out/test.fst"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Both ways of naming the files must give the same bytes.
  EXPECT_EQ(dir.read("out/test.fst"), dir.read("db/Zelvanor.fst"));
  EXPECT_FALSE(dir.exists("out/Zelvanor.$$$"));
}

TEST(ZelvcompOutput, CommandLine) {
  TempDir dir;
  ProgramResult help = runZelvcomp(dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(help.output.rfind("Usage: zelvcomp [DIR]\n", 0), 0u);
  // No argument, one or three are accepted elsewhere in these tests; two, four or an unknown
  // option give exit code 2, apart from the 1 for files that fail.
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"a", "b"}, {"a", "b", "c", "d"}, {"-x"}}) {
    ProgramResult wrong = runZelvcomp(dir, arguments);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.errors, "zelvcomp: wrong arguments; see zelvcomp --help\n");
  }
  dir.write("a.stn", "DB0A,0,9405,0,0,0,,,,,,\r\n");
  dir.write("a.lnk", "");
  // A.STN and a.stn differ only in case and count as the same file, even where the file system
  // would keep them apart.
  ProgramResult clash = runZelvcomp(dir, {"a.stn", "a.lnk", "A.STN"});
  EXPECT_EQ(clash.exitCode, 1);
  EXPECT_EQ(clash.errors, "A.STN: is a source as well; it would be overwritten\n");
  EXPECT_EQ(dir.read("a.stn"), "DB0A,0,9405,0,0,0,,,,,,\r\n");
}

TEST(ZelvcompOutput, LimitsOfTheTables) {
  TempDir dir;
  std::string stations;
  for (int i = 0; i < 5000; ++i) stations += "S" + std::to_string(10000 + i) + ",0,9405,0,0,0,,,,,,\r\n";
  std::string links;
  // The last line closes the ring from S14999 back to S10000. Two records for each line fill the
  // link table to exactly 10000.
  for (int i = 0; i < 5000; ++i)  // a ring: 5000 different links
    links += "S" + std::to_string(10000 + i) + ",S" + std::to_string(10000 + (i + 1) % 5000) + ",0,0,9405,0,0,1\r\n";
  dir.write("Zelvanor.STN", stations);
  dir.write("Zelvanor.LNK", links);
  ProgramResult result = runZelvcomp(dir);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(dir.read("Zelvanor.FST").substr(0, 4), header(5000, 10000));

  // Joins two stations that are not neighbours in the ring, so this line is a new link and not a
  // repeated one.
  dir.write("Zelvanor.LNK", links + "S10000,S10002,0,0,9405,0,0,1\r\n");
  result = runZelvcomp(dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "Zelvanor.LNK:5001: more than 10000 link records (each line gives two)\n");

  dir.write("Zelvanor.STN", stations + "S20000,0,9405,0,0,0,,,,,,\r\nS20001,0,9405,0,0,0,,,,,,\r\n");
  // Emptied because the link file still holds its 5001st line, which is an error of its own.
  dir.write("Zelvanor.LNK", "");
  result = runZelvcomp(dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "Zelvanor.STN:5001: more than 5000 station records\n");
  EXPECT_EQ(dir.read("Zelvanor.FST").substr(0, 4), header(5000, 10000));  // the old database stays
}

TEST(ZelvcompOutput, DatabaseIsNewerThanItsSources) {
  TempDir dir;
  dir.write("Zelvanor.STN", "DB0A,0,9405,0,0,0,,,,,,\r\n");
  dir.write("Zelvanor.LNK", "");
  // Sources saved "in the future" (or within the current 2-second step):
  // the database is dated one step after the newer of them.
  dir.age("Zelvanor.STN", -101);
  dir.age("Zelvanor.LNK", -50);
  ASSERT_EQ(runZelvcomp(dir).exitCode, 0);
  auto source = fileTimeStamp(dir.file("Zelvanor.STN"));
  auto database = fileTimeStamp(dir.file("Zelvanor.FST"));
  ASSERT_TRUE(source && database);
  // The station file is the newer source, 101 seconds ahead against 50, so the date follows from
  // it alone.
  EXPECT_EQ(*database, *source + 2);

  // Sources saved long ago: the database keeps the time it was written.
  dir.age("Zelvanor.STN", 1000);
  dir.age("Zelvanor.LNK", 1000);
  ASSERT_EQ(runZelvcomp(dir).exitCode, 0);
  auto later = fileTimeStamp(dir.file("Zelvanor.FST"));
  ASSERT_TRUE(later);
  // A database dated one step after its sources would be only 2 seconds newer. The margin of 900
  // rules that out and still leaves a slow run some 100 seconds.
  EXPECT_GT(*later, *fileTimeStamp(dir.file("Zelvanor.STN")) + 900);
}
