// zelvanor --json: every query kind on the sample network and on random
// networks, each document validated against the shipped schema and held
// against the text answer of the same query (the same stations, distances,
// bearings and hops), with the text answer's exit code.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

struct Query {
  std::vector<std::string> words;
  std::string ownLocator;  // OWNQTH, empty: unset
};

// The language files and the sample network (or the lists given) compiled
// into a fresh directory.
void dataDirectory(const TempDir& dir, const std::string& stations = "", const std::string& links = "") {
  // The shipped lists go in first and any given ones overwrite them before zelvcomp runs; an empty
  // argument keeps the sample's list.
  for (const char* name : {"Zelvanor.E", "Zelvanor.G", "Zelvanor.SPK", "Zelvanor.STN", "Zelvanor.LNK"})
    dir.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
  if (!stations.empty()) dir.write("Zelvanor.STN", stations);
  if (!links.empty()) dir.write("Zelvanor.LNK", links);
  ProgramResult r = runProgram({"zelvcomp", {dir.path()}, {}, dir.path(), "", "", -1});
  // A fatal assertion leaves only this helper, which must return void for it; the calling test
  // goes on.
  ASSERT_EQ(r.exitCode, 0) << r.errors;
}

// One run of the program on the query. --json goes in front of the query's words, and OWNQTH is
// passed only when there is a locator, so an empty one is never sent as a value.
ProgramResult zelvanor(const TempDir& data, const Query& q, bool json) {
  std::vector<std::string> arguments = q.words;
  if (json) arguments.insert(arguments.begin(), "--json");
  std::vector<std::string> environment{"ZELVDATA=" + data.path()};
  if (!q.ownLocator.empty()) environment.push_back("OWNQTH=" + q.ownLocator);
  return runProgram({"zelvanor", arguments, environment, data.path(), "", "", -1});
}

// The text answer without the banner's three lines.
std::string withoutBanner(const std::string& text) {
  // Steps past three CR LF pairs: in "a\r\nb\r\nc\r\nd" the position goes 3, 6, 9 and "d" is left.
  // A text with fewer line ends comes back whole, so a short error answer isn't lost.
  std::size_t at = 0;
  for (int line = 0; line < 3 && at != std::string::npos; ++line) {
    at = text.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  return at == std::string::npos ? text : text.substr(at);
}

// Runs every query both ways, then the comparison; gives its report.
void compareAnswers(const TempDir& data, const std::vector<Query>& queries) {
  // Each query leaves three files of one number here: the JSON answer, the text answer and the
  // first word asked. The script is run once over the whole directory, after the loop.
  TempDir pairs;
  int n = 0;
  for (const Query& q : queries) {
    ProgramResult text = zelvanor(data, q, false);
    ProgramResult json = zelvanor(data, q, true);
    std::string shown = q.words.empty() ? "" : q.words[0];
    EXPECT_EQ(json.exitCode, text.exitCode) << shown;
    // Starting at 1001 keeps the names four digits long, so their alphabetical order is the order
    // of the queries.
    std::string name = std::to_string(1000 + ++n);
    pairs.write(name + ".json", json.output);
    pairs.write(name + ".txt", withoutBanner(text.output));
    pairs.write(name + ".query", shown);
  }
  ProgramResult compared =
      runProgram({"/usr/bin/python3",
                  {sourcePath("tests/zelvanor_json/compare_answers.py"), sourcePath("docs/zelvanor.schema.json"),
                   pairs.path()},
                  {}, "", "", "", -1});
  EXPECT_EQ(compared.exitCode, 0) << compared.output << compared.errors;
  // Takes the last line of the script's output and holds its count against the queries, so a pair
  // left out fails even with exit code 0. Searching from size - 2 skips the closing newline: in
  // "ok\n3 answers compared\n", 22 characters, the search finds the newline at 2 and the line
  // starts at 3. With a single line nothing is found, and npos + 1 wraps to 0, its start.
  EXPECT_EQ(compared.output.substr(compared.output.rfind('\n', compared.output.size() - 2) + 1),
            std::to_string(queries.size()) + " answers compared\n");
}

TEST(ZelvanorJson, EveryQueryKindOnTheSampleNetwork) {
  TempDir data;
  dataDirectory(data);
  std::vector<Query> queries;
  // 27 word lists, each with and without an own locator, make 54 queries and 108 runs of the
  // program.
  for (const char* own : {"JN58SE", ""}) {
    for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
             {"DB0QAM"}, {"db0qst"}, {"OE9XQB"}, {"DO0QPL"}, {"DB0QGW"}, {"JN48AB"}, {"JN58SE"}, {"FN20AA"},
             {"JN58"}, {"JN00"}, {"438.2"}, {"145"}, {"999.9"}, {"DB0QA"}, {"OE"}, {"DB0Q"}, {"/STAT"},
             {"XY"}, {"DB0XYZ"}, {"DB0QST", "DB0QPA"}, {"DB0QST", "DB0QPA", "DB0QUL", "DB0QAU/DB0QAM"},
             {"DB0QST", "DB0QP"}, {"DB0QST", "DB0Q"}, {"DB0QST", "DB0XYZ"}, {"DB0XYZ", "DB0QPA"},
             {"DB0QGA", "OE7XQI", "C"}, {"DB0QAM", "0", "DL1ABC", "G"}})
      queries.push_back({words, own});
  }
  compareAnswers(data, queries);
}

// A network of `count` stations around JN58 with random kinds, statuses,
// frequencies and links, as zelvcomp takes it.
struct RandomNetwork {
  // The contents of Zelvanor.STN and Zelvanor.LNK, lines ended with CR LF.
  std::string stations, links;
  // In the order of generation, so a station's index here is the one its links are drawn with.
  std::vector<std::string> callsigns;
};

RandomNetwork randomNetwork(unsigned seed, int count) {
  std::mt19937 random(seed);
  // Gives 0 to n - 1; n must be above zero.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  RandomNetwork net;
  for (int i = 0; i < count; ++i) {
    // The two letters spell the index (0 is AA, 27 is BB, 39 is BN), so callsigns are distinct
    // whatever digit is drawn. The letters stay within A to Z up to a count of 676.
    std::string call = "DB" + std::to_string(pick(10)) + std::string(1, static_cast<char>('A' + i / 26)) +
                       std::string(1, static_cast<char>('A' + i % 26));
    net.callsigns.push_back(call);
    // One station in eight has no locator. The others lie in JN57 to JN59 or JN67 to JN69, with
    // last letters A to X, the range a locator allows there.
    std::string locator = pick(8) == 0 ? "" : std::string("JN") + std::to_string(5 + pick(2)) +
                                                  std::to_string(7 + pick(3)) +
                                                  static_cast<char>('A' + pick(24)) + static_cast<char>('A' + pick(24));
    // About one in six gets "-1.0" and one in six of the rest an empty field. Otherwise it is 144
    // or 438 (144 + 294) with three decimals from 100 to 999, which the queries "144." and "438.5"
    // aim at.
    std::string frequency = pick(6) == 0 ? "-1.0" : pick(6) == 0 ? "" : std::to_string(144 + pick(2) * 294) + "." +
                                                                          std::to_string(100 + pick(900));
    net.stations += call + "," + std::to_string(pick(5)) + ",9" + std::to_string(pick(6)) + "0" +
                    std::to_string(1 + pick(9)) + "," + std::to_string(pick(8)) + "," + std::to_string(pick(24)) +
                    "," + std::to_string(pick(10)) + "," + frequency + "," + std::to_string(pick(2) ? 1200 : 9600) +
                    ",,"+ locator + ",Site " + std::to_string(i) + ",\r\n";
  }
  // Marked in both directions, so a pair already linked from j to i isn't written again from i to
  // j.
  std::vector<std::vector<bool>> linked(static_cast<std::size_t>(count), std::vector<bool>(static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) {
    // The bound is drawn anew at each pass: the first try always happens, a second in two cases of
    // three, and a third after that in one of three, never a fourth.
    for (int k = 0; k < 1 + pick(3); ++k) {
      int j = pick(count);
      // A station drawn as its own partner, or a pair already linked, uses up the try, so a
      // station may add no link of its own.
      if (j == i || linked[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) continue;
      linked[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = true;
      linked[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = true;
      net.links += net.callsigns[static_cast<std::size_t>(i)] + "," + net.callsigns[static_cast<std::size_t>(j)] + "," +
                   std::to_string(pick(7)) + "," + std::to_string(pick(5)) + ",9501," +
                   std::to_string(pick(2) ? 1200 : 9600) + "," + std::to_string(pick(3)) + "," +
                   std::to_string(pick(256)) + "\r\n";
    }
  }
  return net;
}

TEST(ZelvanorJson, RandomNetworksAnswerAsTheTextDoes) {
  for (unsigned seed : {1u, 2u, 3u}) {
    // Puts the seed into each failure message, so the failing network can be built again.
    SCOPED_TRACE(seed);
    RandomNetwork net = randomNetwork(seed, 40);
    TempDir data;
    dataDirectory(data, net.stations, net.links);
    std::mt19937 random(seed);
    std::vector<Query> queries;
    // 40 single stations, 15 routes and 7 fixed queries: 62 answers compared for each network. A
    // route may draw the same station twice.
    for (const std::string& call : net.callsigns) queries.push_back({{call}, "JN58SE"});
    for (int i = 0; i < 15; ++i)
      queries.push_back({{net.callsigns[random() % net.callsigns.size()], net.callsigns[random() % net.callsigns.size()]},
                         ""});
    for (const char* q : {"JN57", "JN58", "JN68", "144.", "438.5", "DB1", "DB5A"}) queries.push_back({{q}, "JN58SE"});
    compareAnswers(data, queries);
  }
}

// Fixes the order of members, the indentation and the rounding, which a comparison of values would
// let pass. The longitude is 9 * 20 + 4 * 2 - 180 + 1/24 = 8.041667, written with five decimals;
// distance and bearing are whole numbers.
TEST(ZelvanorJson, ALocatorDocumentByteForByte) {
  TempDir data;
  dataDirectory(data);
  ProgramResult r = zelvanor(data, {{"JN48AA"}, "JO62QM"}, true);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output,
            "{\n"
            "  \"document\": \"locator\",\n"
            "  \"version\": 1,\n"
            "  \"locator\": \"JN48AA\",\n"
            "  \"position\": {\n"
            "    \"longitude\": 8.04167,\n"
            "    \"latitude\": 48.02083\n"
            "  },\n"
            "  \"own\": {\n"
            "    \"locator\": \"JO62QM\",\n"
            "    \"distanceKm\": 627,\n"
            "    \"bearingDegrees\": 35\n"
            "  }\n"
            "}\n");
}

TEST(ZelvanorJson, FailuresAreErrorDocumentsWithTheTextExitCode) {
  TempDir empty;
  // The directory holds no language file either, and the message must still come out.
  ProgramResult r = runProgram({"zelvanor", {"--json", "DB0QAM"}, {"ZELVDATA=" + empty.path()}, empty.path(), "", "", -1});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "{\n  \"error\": \"Zelvanor.STN nicht gefunden!\"\n}\n");
  TempDir data;
  dataDirectory(data);
  ProgramResult help = zelvanor(data, {{"/?"}, ""}, true);
  // Help has no JSON form but still exits with 0 as the text does, so the exit code alone doesn't
  // show that the document is an error.
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, "{\n  \"error\": \"no JSON answer for /?\"\n}\n");
  data.age("Zelvanor.FST", 3600);  // older than its lists: the load refuses it
  ProgramResult stale = zelvanor(data, {{"DB0QAM"}, ""}, true);
  ProgramResult text = zelvanor(data, {{"DB0QAM"}, ""}, false);
  // The wording is left open here; only the code of the text run and the form of the document are
  // fixed.
  EXPECT_EQ(stale.exitCode, text.exitCode);
  EXPECT_TRUE(stale.output.starts_with("{\n  \"error\": \"")) << stale.output;
}

}  // namespace
