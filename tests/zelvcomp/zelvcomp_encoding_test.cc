// Lists as today's editors save them: each line of UTF-8 is saved again in
// code page 437 with a note naming it, any other line stays as it is, a
// byte-order mark goes, and a comment line in the station list, which can
// hold none, is refused.
#include <gtest/gtest.h>

#include "tests/zelvcomp/zelvcomp_test_support.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kLink = "DB0AAA,DB0BBB,0,0,9405,1200,0,10\r\n";

}  // namespace

TEST(ZelvcompEncoding, Utf8ListsAreSavedInCodePage437) {
  struct Case {
    std::string stations, links;
    std::string savedStations, savedLinks;
    std::string errors;
  };
  const std::string plain = "DB0AAA,0,9405,0,0,0,,,,,Site,Remark\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n";
  const Case cases[] = {
      // Two lines with characters beyond ASCII; the short name counts its characters, not its bytes.
      {"DB0AAA,0,9405,0,0,0,,,M\xC3\x9CNCHN,,M\xC3\xBCnchen Olympiaturm,Stra\xC3\x9F" "e\r\n"
       "DB0BBB,2,9405,0,0,0,,,,,Augsburg,\r\n"
       "DB0CCC,2,9405,0,0,0,,,,,Caf\xC3\xA9 \xC2\xB1 1\xC2\xB0,\r\n",
       kLink,
       "DB0AAA,0,9405,0,0,0,,,M\x9ANCHN,,M\x81nchen Olympiaturm,Stra\xE1" "e\r\n"
       "DB0BBB,2,9405,0,0,0,,,,,Augsburg,\r\n"
       "DB0CCC,2,9405,0,0,0,,,,,Caf\x82 \xF1 1\xF8,\r\n",
       kLink,
       "Zelvanor.STN:1: note: converted from UTF-8 to code page 437\n"
       "Zelvanor.STN:3: note: converted from UTF-8 to code page 437\n"
       "Zelvanor.STN: note: saved in code page 437, as zelvanor reads it\n"},
      // A byte-order mark before either list; the link list's comments are converted too.
      {kBom + plain, kBom + "# von M\xC3\xBCnchen\r\n" + kLink, plain, "# von M\x81nchen\r\n" + kLink,
       "Zelvanor.STN: note: byte-order mark removed\n"
       "Zelvanor.STN: note: saved in code page 437, as zelvanor reads it\n"
       "Zelvanor.LNK: note: byte-order mark removed\n"
       "Zelvanor.LNK:1: note: converted from UTF-8 to code page 437\n"
       "Zelvanor.LNK: note: saved in code page 437, as zelvanor reads it\n"},
      // After a byte-order mark, a line of code page 437 stays as it is.
      {kBom + "DB0AAA,0,9405,0,0,0,,,,,M\x81nchen,\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n", kLink,
       "DB0AAA,0,9405,0,0,0,,,,,M\x81nchen,\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n", kLink,
       "Zelvanor.STN: note: byte-order mark removed\n"
       "Zelvanor.STN: note: saved in code page 437, as zelvanor reads it\n"},
      // Code page 437 already (not UTF-8 as a whole), and what follows a Ctrl-Z: left as they are.
      {"DB0AAA,0,9405,0,0,0,,,,,M\x81nchen,\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n\x1A\xC3",
       "# M\xC3\xBC\r\n" + kLink + "\x1A\x81",
       "DB0AAA,0,9405,0,0,0,,,,,M\x81nchen,\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n\x1A\xC3",
       "# M\x81\r\n" + kLink + "\x1A\x81",
       "Zelvanor.LNK:1: note: converted from UTF-8 to code page 437\n"
       "Zelvanor.LNK: note: saved in code page 437, as zelvanor reads it\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("Zelvanor.STN", c.stations);
    dir.write("Zelvanor.LNK", c.links);
    ProgramResult result = runZelvcomp(dir);
    EXPECT_EQ(result.exitCode, 0) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(dir.read("Zelvanor.STN"), c.savedStations) << c.errors;
    EXPECT_EQ(dir.read("Zelvanor.LNK"), c.savedLinks) << c.errors;
    EXPECT_FALSE(dir.exists("Zelvanor.$$$"));
    // The database is newer than the lists saved again.
    ASSERT_EQ(runZelvcomp(dir).errors, "");
  }
}

TEST(ZelvcompEncoding, CharactersWithoutACodePage437FormAndCommentLinesAreRefused) {
  struct Case {
    std::string stations;
    std::string errors;
  };
  const Case cases[] = {
      {"DB0AAA,0,9405,0,0,0,,,,,Preis 5 \xE2\x82\xAC,\r\n"
       "DB0BBB,2,9405,0,0,0,,,,,M\xC3\xBCnchen \xE2\x80\x93 Nord \xE2\x80\x93 S\xC3\xBC" "d,\r\n",
       "Zelvanor.STN:1: character \"\xE2\x82\xAC\" (U+20AC) has no code page 437 form\n"
       "Zelvanor.STN:2: character \"\xE2\x80\x93\" (U+2013) has no code page 437 form\n"},
      // A refused first line of a station is not reported again at the station's further lines.
      {"DB0AAA,0,9405,0,0,0,144.800,,,,M\xC3\xBCnchen \xE2\x80\x93 Nord,x\r\n"
       "DB0AAA,,,,,,438.100,,,,,\r\n"
       "DB0AAA,,,,,,439.100,,,,,,\r\n"
       "DB0BBB,2,9405,0,0,0,,,,,,\r\n",
       "Zelvanor.STN:1: character \"\xE2\x80\x93\" (U+2013) has no code page 437 form\n"
       "Zelvanor.STN:3: too many fields: 12 expected, 13 found (a remark cannot hold a comma)\n"},
      {"# CALL,KIND,DATE\r\nDB0AAA,0,9405,0,0,0,,,,,,\r\n  ; old entry\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n",
       "Zelvanor.STN:1: looks like a comment (\"#\"), but the station list can hold none: zelvanor reads "
       "every line of it; remove the line\n"
       "Zelvanor.STN:3: looks like a comment (\";\"), but the station list can hold none: zelvanor reads "
       "every line of it; remove the line\n"},
      // All problems in line order, whichever check finds them.
      {"DB0AAA,0,9405,0,0,0,,,,,,,\r\nDB0BBB,2,9405,0,0,0,,,,,\xE2\x82\xAC,\r\n",
       "Zelvanor.STN:1: too many fields: 12 expected, 13 found (a remark cannot hold a comma)\n"
       "Zelvanor.STN:2: character \"\xE2\x82\xAC\" (U+20AC) has no code page 437 form\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("Zelvanor.STN", c.stations);
    dir.write("Zelvanor.LNK", "# links\r\n" + kLink);
    ProgramResult result = runZelvcomp(dir);
    EXPECT_EQ(result.exitCode, 1);
    // The links of a refused line are not reported again as unknown stations.
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(dir.read("Zelvanor.STN"), c.stations);
    EXPECT_FALSE(dir.exists("Zelvanor.FST"));
  }
}

namespace {

// zelvanor's answer for a callsign from the lists compiled in `dir`.
std::string answerFor(const TempDir& dir, const std::string& callsign) {
  ProgramRun run;
  run.program = "zelvanor";
  run.arguments = {callsign};
  run.environment = {"ZELVDATA=" + dir.path()};
  run.directory = dir.path();
  ProgramResult result = runProgram(run);
  EXPECT_EQ(result.errors, "") << callsign;
  return result.output;
}

}  // namespace

// A list from DOS days edited twice in a UTF-8 editor: the first edit
// makes a line of UTF-8, which is converted; the second adds one more
// beside the converted one, so the file holds both. Overlong forms are
// code page 437. zelvanor shows every letter as it was meant.
TEST(ZelvcompEncoding, TwoEditsInAUtf8EditorInARowAndOverlongForms) {
  TempDir dir;
  for (const char* name : {"Zelvanor.G", "Zelvanor.SPK"})
    dir.write(name, readWholeFile(std::string(SAMPLE_DATA_DIR) + "/" + name));
  const std::string dos = "DB0AAA,0,9405,0,0,0,,,,,M\x81nchen,R\r\nDB0BBB,2,9405,0,0,0,,,,,\xC0\xBC Ecke,R\r\n";
  dir.write("Zelvanor.STN", dos);
  dir.write("Zelvanor.LNK", kLink);
  ASSERT_EQ(runZelvcomp(dir).errors, "");

  dir.write("Zelvanor.STN", dos + "DB0CCC,2,9405,0,0,0,,,,,N\xC3\xBCrnberg,R\r\n");
  ProgramResult first = runZelvcomp(dir);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.errors,
            "Zelvanor.STN:3: note: converted from UTF-8 to code page 437\n"
            "Zelvanor.STN: note: saved in code page 437, as zelvanor reads it\n");
  const std::string once = dos + "DB0CCC,2,9405,0,0,0,,,,,N\x81rnberg,R\r\n";
  EXPECT_EQ(dir.read("Zelvanor.STN"), once);

  dir.write("Zelvanor.STN", once + "DB0DDD,2,9405,0,0,0,,,,,F\xC3\xBCrth \xC2\xB1 1\xC2\xB0,R\r\n");
  ProgramResult second = runZelvcomp(dir);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.errors,
            "Zelvanor.STN:4: note: converted from UTF-8 to code page 437\n"
            "Zelvanor.STN: note: saved in code page 437, as zelvanor reads it\n");
  EXPECT_EQ(dir.read("Zelvanor.STN"), once + "DB0DDD,2,9405,0,0,0,,,,,F\x81rth \xF1 1\xF8,R\r\n");

  const std::pair<const char*, const char*> shown[] = {
      {"DB0AAA", "M\x81nchen"}, {"DB0BBB", "\xC0\xBC Ecke"}, {"DB0CCC", "N\x81rnberg"}, {"DB0DDD", "F\x81rth \xF1 1\xF8"}};
  for (const auto& [callsign, site] : shown) {
    std::string answer = answerFor(dir, callsign);
    EXPECT_NE(answer.find(std::string(site) + " ,  "), std::string::npos) << callsign << answer;
  }
}
