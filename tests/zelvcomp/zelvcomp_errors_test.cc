// Bad sources: every bad line is named with its file, line and reason, the
// exit code is 1, and neither a database nor a scratch file is left.
#include <gtest/gtest.h>

#include "tests/zelvcomp/zelvcomp_test_support.h"

namespace {

// The frequency has one decimal on purpose: a case below repeats it as 144.800 and must still be
// found a duplicate.
const std::string kGoodStation = "DB0AAA,0,9405,0,0,0,144.8,1200,AAA,JN48AA,Site,Remark";
// The last six of the twelve fields are empty, which is allowed.
const std::string kGoodStation2 = "DB0BBB,2,9405,0,0,0,,,,,,";
// Valid only together with both stations above; with either of them missing it would add an
// unknown station message.
const std::string kGoodLink = "DB0AAA,DB0BBB,0,0,9405,1200,0,10";

struct BadCase {
  std::vector<std::string> stations;
  std::vector<std::string> links;
  // The complete text expected on standard error, so the order of the messages and the absence of
  // further ones are checked too.
  std::string errors;
};

}  // namespace

TEST(ZelvcompErrors, BadLinesAreNamedAndNothingIsWritten) {
  const BadCase cases[] = {
      // Station lines.
      {{kGoodStation, "DB0BBB,x,9405,0,0,0,,,,,,"}, {},
       "Zelvanor.STN:2: kind \"x\" is not a number from 0 to 4\n"},
      {{"DB0BBB,5,9405,0,0,0,,,,,,"}, {}, "Zelvanor.STN:1: kind \"5\" is not a number from 0 to 4\n"},
      {{"DB0BBB,0,9405,0,256,0,,,,,,"}, {},
       "Zelvanor.STN:1: property code 2 \"256\" is not a number from 0 to 255\n"},
      {{"DB0BBB,0,9405,0,0,-1,,,,,,"}, {},
       "Zelvanor.STN:1: property code 3 \"-1\" is not a number from 0 to 255\n"},
      {{"DB0BBB,0,9413,0,0,0,,,,,,"}, {}, "Zelvanor.STN:1: date \"9413\" is not of the form YYMM\n"},
      {{"DB0BBB,0,9405,0,0,0,438.2000,,,,,"}, {},
       "Zelvanor.STN:1: frequency \"438.2000\" is not a number of MHz with up to three decimals below 100000, "
       "nor -1.0\n"},
      {{"DB0BBB,0,9405,0,0,0,,2147483648,,,,"}, {},
       "Zelvanor.STN:1: access value \"2147483648\" is not a signed 32-bit number\n"},
      {{"DB0BBB,0,9405,0,0,0,,,SEVENCH,,,"}, {}, "Zelvanor.STN:1: short name \"SEVENCH\" longer than 6 characters\n"},
      {{"DB0BBB,0,9405,0,0,0,,,,JN48A,,"}, {}, "Zelvanor.STN:1: locator \"JN48A\" is not of the form AA00AA\n"},
      {{"DB0ABCDEFG,0,9405,0,0,0,,,,,,"}, {},
       "Zelvanor.STN:1: callsign \"DB0ABCDEFG\" longer than 9 characters\n"},
      {{",0,9405,0,0,0,,,,,,"}, {}, "Zelvanor.STN:1: empty callsign\n"},
      {{"db0bbb,0,9405,0,0,0,,,,,,"}, {}, "Zelvanor.STN:1: callsign \"db0bbb\" must be written in capitals\n"},
      {{" DB0BBB,0,9405,0,0,0,,,,,,"}, {},
       "Zelvanor.STN:1: callsign \" DB0BBB\" may hold only capitals, digits and \"-\"\n"},
      {{"DB0BBB,0,9405,0,0,0,,,,,Site, with a comma,Remark"}, {},
       "Zelvanor.STN:1: too many fields: 12 expected, 13 found (a remark cannot hold a comma)\n"},
      {{"DB0BBB,0,9405,0,0,0,,,,,"}, {}, "Zelvanor.STN:1: too few fields: 12 expected, 11 found\n"},
      {{"DB0BBB"}, {}, "Zelvanor.STN:1: too few fields: 12 expected, 1 found\n"},
      {{"DB0BBB,,9405,0,0,0,,,,,,"}, {}, "Zelvanor.STN:1: kind missing on the first line of station DB0BBB\n"},
      {{kGoodStation, kGoodStation2, "DB0AAA,,,,,,438.3,9600,,,,"}, {},
       "Zelvanor.STN:3: station DB0AAA already begun at line 1; the lines of a station must follow one another\n"},
      {{kGoodStation, "DB0BBB,0,9405,0,0,0,,,,,," + std::string(240, 'x')}, {},
       "Zelvanor.STN:2: line longer than 255 characters\n"},
      {{"DB0BBB,0,9405,0,0,0,,,,,Site\tTab,"}, {}, "Zelvanor.STN:1: line holds a control character\n"},
      {{kGoodStation, "DB0AAA,,,,,,144.800,9600,,,,"}, {},
       "Zelvanor.STN:2: duplicate record of station DB0AAA with the same frequency as line 1\n"},
      // Link lines.
      {{kGoodStation, kGoodStation2}, {kGoodLink, "# again, from the other end", "db0bbb,DB0AAA,2,1,9405,9600,0,3"},
       "Zelvanor.LNK:3: link between DB0BBB and DB0AAA already given at line 1\n"},
      {{kGoodStation, kGoodStation2}, {"# comment", "DB0AAA,DB0XXX,0,0,9405,1200,0,10"},
       "Zelvanor.LNK:2: unknown station DB0XXX\n"},
      {{kGoodStation, kGoodStation2}, {"DB0YYY,DB0XXX,0,0,9405,1200,0,10"},
       "Zelvanor.LNK:1: unknown station DB0YYY\nZelvanor.LNK:1: unknown station DB0XXX\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,DB0BBB,0,0,9405,1200,0,256"},
       "Zelvanor.LNK:1: link cost \"256\" is not a number from 0 to 255\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,DB0BBB,0,5,9405,1200,0,1"},
       "Zelvanor.LNK:1: link mode \"5\" is not a number from 0 to 4\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,DB0BBB,0,0,9405,,0,1"},
       "Zelvanor.LNK:1: link value \"\" is not a signed 32-bit number\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,DB0BBB,0,0,9405,1200,0"},
       "Zelvanor.LNK:1: too few fields: 8 expected, 7 found\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,DB0BBB,0,0,9405,1200,0,1,2"},
       "Zelvanor.LNK:1: too many fields: 8 expected, 9 found\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,db0aaa,0,0,9405,1200,0,1"}, "Zelvanor.LNK:1: link from DB0AAA to itself\n"},
      {{kGoodStation, kGoodStation2}, {"DB0AAA,DB0BBBBBBB,0,0,9405,1200,0,1"},
       "Zelvanor.LNK:1: callsign \"DB0BBBBBBB\" longer than 9 characters\n"},
      // Several problems at once; a link to a station whose own line is bad is not reported again.
      {{kGoodStation, "DB0BBB,9,9405,0,0,0,,,,,,"}, {kGoodLink, "DB0AAA,DB0CCC,0,0,9405,1200,0,10", "x"},
       "Zelvanor.STN:2: kind \"9\" is not a number from 0 to 4\n"
       "Zelvanor.LNK:2: unknown station DB0CCC\n"
       "Zelvanor.LNK:3: too few fields: 8 expected, 1 found\n"},
  };
  for (const BadCase& c : cases) {
    // A fresh directory for each case, so that a database left by one could not hide or cause a
    // failure in the next.
    TempDir dir;
    dir.write("Zelvanor.STN", dosLines(c.stations));
    // Written even when the case has no links, so that the list exists and the messages come from
    // the lines under test alone.
    dir.write("Zelvanor.LNK", dosLines(c.links));
    ProgramResult result = runZelvcomp(dir);
    EXPECT_EQ(result.exitCode, 1) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
    // Standard output is for the summary of a successful run, as the last test shows; problems go
    // to standard error only.
    EXPECT_EQ(result.output, "");
    // No database existed before the run, so finding none proves that none was written. That an
    // older one survives is the matter of the next test.
    EXPECT_FALSE(dir.exists("Zelvanor.FST")) << c.errors;
    EXPECT_FALSE(dir.exists("Zelvanor.$$$")) << c.errors;
  }
}

// Two failing runs in one directory, first without a station list and then with a bad line in it.
// Neither may touch the database that is already there.
TEST(ZelvcompErrors, MissingSourceAndOldDatabaseKept) {
  TempDir dir;
  dir.write("Zelvanor.FST", "old database");
  // The link list exists, though empty, so the missing station list is the only problem to report.
  dir.write("Zelvanor.LNK", "");
  ProgramResult result = runZelvcomp(dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "Zelvanor.STN: cannot be opened: No such file or directory\n");

  // The second line has 3 fields instead of 12, so this run gets past opening the lists and fails
  // on their content.
  dir.write("Zelvanor.STN", dosLines({kGoodStation, "DB0BBB,0,9405"}));
  result = runZelvcomp(dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(dir.read("Zelvanor.FST"), "old database");
}

TEST(ZelvcompErrors, LineEndsAndCtrlZAsZelvanorReadsThem) {
  TempDir dir;
  // A lone LF ends a line too; everything after Ctrl-Z is not part of the file.
  dir.write("Zelvanor.STN", kGoodStation + "\n" + kGoodStation2 + "\r\n\x1A" + "garbage\r\n");
  // Ctrl-Z follows the last field directly: a last line without a line end still counts, and the
  // Ctrl-Z is not taken as part of the cost 10.
  dir.write("Zelvanor.LNK", kGoodLink + "\x1A");
  ProgramResult result = runZelvcomp(dir);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The one link line yields two link records. If the text after Ctrl-Z in the station list were
  // read, it would be a line with too few fields and the exit code would be 1.
  EXPECT_EQ(result.output, "Zelvanor.FST: 2 station records, 2 link records\n");
}
