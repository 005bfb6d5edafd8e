// The SVG and GeoJSON documents of zelvmap end to end, read back by xmllint
// and ogrinfo, and the failures of a data directory.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/fst_bytes.h"
#include "tests/zelvmap/zelvmap_fixture.h"
#include "tools/zelvmap/network.h"

namespace {

// Runs zelvmap on small databases and holds its SVG and GeoJSON against independent readings of
// the same data. The expected stations and links come from the source lists, split into fields and
// gathered in SampleSources, while the drawn ones are recovered from the titles inside the groups
// of the SVG. Routes, coordinates and load errors are compared with what zelvanor answers for the
// same directory, and xmllint and ogrinfo judge whether the documents can be read by others. Each
// test works in temporary directories of its own, so it may spoil or edit the files there.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string f;
  while (std::getline(in, f, ',')) out.push_back(f);
  return out;
}

// Reads the list in the source tree, not a test's copy. The carriage return goes first, so that a
// line holding nothing else counts as empty and is skipped like a comment; callers can therefore
// rely on a first field.
std::vector<std::string> sourceLines(const std::string& name) {
  std::vector<std::string> lines;
  std::stringstream in(readWholeFile(sourcePath("data/" + name)));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The sample network read from its sources: each callsign's locator (the
// first line that names it), and the pairs of linked callsigns.
struct SampleSources {
  // Holds an empty locator for a station whose first line is too short to have one. Such a station
  // is still a key, because it counts as a feature in the GeoJSON.
  std::map<std::string, std::string> locator;
  // Each pair is stored with the smaller callsign first, so that lines for A to B and for B to A
  // fall together.
  std::set<std::pair<std::string, std::string>> pairs;
  SampleSources() {
    for (const std::string& line : sourceLines("Zelvanor.STN")) {
      std::vector<std::string> f = fields(line);
      // The locator is field 9, counted from 0. try_emplace leaves an existing entry alone, so a
      // further line for the same callsign, such as a second frequency, cannot overwrite the
      // locator.
      locator.try_emplace(f[0], f.size() > 9 ? f[9] : "");
    }
    for (const std::string& line : sourceLines("Zelvanor.LNK")) {
      std::vector<std::string> f = fields(line);
      pairs.insert({std::min(f[0], f[1]), std::max(f[0], f[1])});
    }
  }
  // The callsign must have a line in the station list: at() throws for one that is unknown, so a
  // link to a missing station ends the test instead of passing unnoticed.
  bool located(const std::string& call) const { return isUsableLocator(locator.at(call)); }
};

// Every <title> inside the group with the given id.
std::vector<std::string> titlesIn(const std::string& svg, const std::string& group) {
  // The body ends at a closing group tag, so this suits groups that have no groups nested in them.
  std::string body = between(svg, "<g id=\"" + group + "\">", "</g>");
  std::vector<std::string> titles;
  // The 7 is the length of "<title>". With the tag at 10 and its end tag at 30, the text starts at
  // 17 and is 30 - 10 - 7 = 13 characters long. It is unescaped only after cutting, so an escaped
  // bracket cannot be taken for a tag.
  for (std::size_t at = body.find("<title>"); at != std::string::npos; at = body.find("<title>", at + 1))
    titles.push_back(htmlUnescaped(body.substr(at + 7, body.find("</title>", at) - at - 7)));
  return titles;
}

// Checks well-formedness only, not validity against a schema. The document is left in dir under
// the given name.
void expectWellFormed(const TempDir& dir, const std::string& name, const std::string& xml) {
  dir.write(name, xml);
  ProgramResult r = runTool("xmllint", {"--noout", dir.file(name)});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST(ZelvmapSvg, SampleNetworkDrawsEachLocatedStationAndEachLinkedPairOnceAndTheSameBytesEachTime) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  ProgramResult first = runZelvmap(data, {"--svg"});
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_EQ(first.errors, "");
  EXPECT_EQ(runZelvmap(data, {"--svg"}).output, first.output);
  expectWellFormed(dir, "map.svg", first.output);

  SampleSources sources;
  std::set<std::string> drawn;
  // A station's title starts with its callsign and a comma, which is all that is needed here.
  for (const std::string& title : titlesIn(first.output, "stations")) drawn.insert(title.substr(0, title.find(',')));
  std::set<std::string> expected;
  for (const auto& [call, locator] : sources.locator)
    if (sources.located(call)) expected.insert(call);
  EXPECT_EQ(drawn, expected);
  // The sets above would hide a station drawn twice, so the number of symbols is compared as well.
  EXPECT_EQ(occurrences(between(first.output, "<g id=\"stations\">", "</g>"), "<use "), expected.size());

  std::set<std::pair<std::string, std::string>> lines, expectedLines;
  std::vector<std::string> linkTitles = titlesIn(first.output, "links");
  for (const std::string& title : linkTitles) {
    std::string a = title.substr(0, title.find(" - "));
    // Skips the " - " after the first callsign and stops at the comma. For "DB0AAA - DB0EEE, 1200
    // baud" a has 6 characters, b starts at 9, and with the comma at 15 it is 15 - 9 = 6 long.
    std::string b = title.substr(a.size() + 3, title.find(',') - a.size() - 3);
    lines.insert({std::min(a, b), std::max(a, b)});
  }
  // A link is drawn only when both of its ends have a usable locator.
  for (const auto& pair : sources.pairs)
    if (sources.located(pair.first) && sources.located(pair.second)) expectedLines.insert(pair);
  EXPECT_EQ(lines, expectedLines);
  EXPECT_EQ(linkTitles.size(), expectedLines.size());  // both directions make one line
  EXPECT_EQ(occurrences(between(first.output, "<g id=\"links\">", "</g>"), "<line "), expectedLines.size());

  // The station without a locator is listed beside the map; and the
  // furniture is there.
  EXPECT_NE(between(first.output, "<g id=\"unlocated\">", "</g>").find("DO0QPL"), std::string::npos);
  // Only the start of the date is matched, because the rest depends on the file times of the
  // database.
  for (const char* part : {"<g id=\"scale\">", "<g id=\"north\">", "<g id=\"legend\">", " km</text>", "as of 20"})
    EXPECT_NE(first.output.find(part), std::string::npos) << part;
}

TEST(ZelvmapSvg, EmptyDatabaseAndMalformedLocatorsGiveWellFormedMapsWithoutThoseStations) {
  TempDir empty;
  std::string data = compiledNetwork(empty, {}, {"# no links"});
  ProgramResult r = runZelvmap(data, {"--svg"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  expectWellFormed(empty, "map.svg", r.output);
  EXPECT_EQ(occurrences(r.output, "<use id="), 0u);
  EXPECT_EQ(occurrences(between(r.output, "<g id=\"links\">", "</g>"), "<line"), 0u);

  // Locators zelvanor would convert to some point all the same: a digit
  // where a letter belongs, letters beyond the ranges, blanks.
  TempDir bad;
  // Pads the callsign with blanks to the 9 characters of the record, so "DB0AAA" gets three. It
  // must not be longer than that: the unsigned subtraction would wrap around.
  auto station = [](const char* call, const char* locator) {
    StationRecord s;
    s.callsign = std::string(call) + std::string(9 - std::string(call).size(), ' ');
    s.locator = locator;
    s.frequency = "  144.800";
    return s;
  };
  // Stations are numbered from 1 in the order of the record list, so link(1, 5) joins DB0AAA and
  // DB0EEE.
  auto link = [](int from, int to) {
    LinkRecord l;
    l.fromStation = static_cast<std::int16_t>(from);
    l.toStation = static_cast<std::int16_t>(to);
    l.linkValue = 1200;
    l.linkStatus = 2;
    return l;
  };
  for (const char* name : {"Zelvanor.E", "Zelvanor.SPK"}) bad.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
  // This list names DB0AAA alone, yet DB0EEE is expected on the map below: the stations drawn are
  // those of the database, and the sources only have to be present and older.
  bad.write("Zelvanor.STN", "DB0AAA,0,9501,0,0,0,144.800,1200,,JN58SE,,\r\n");
  bad.write("Zelvanor.LNK", "");
  // A database older than its sources is refused, so both lists are set back before the database
  // is written.
  bad.age("Zelvanor.STN", 100);
  bad.age("Zelvanor.LNK", 100);
  // Six links make four pairs, since 2-1 repeats 1-2 and 5-1 repeats 1-5. Of 1-2, 1-3, 1-5 and 3-4
  // only 1-5 has two usable locators, which leaves a single line on the map.
  bad.write("Zelvanor.FST", fstBytes({station("DB0AAA", "JN58SE"), station("DB0BBB", "JN5XSE"),
                                      station("DB0CCC", "ZZ99ZZ"), station("DB0DDD", "      "),
                                      station("DB0EEE", "JN58TE")},
                                     {link(1, 2), link(1, 3), link(1, 5), link(2, 1), link(3, 4), link(5, 1)}));
  r = runZelvmap(bad.path(), {"--svg"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  expectWellFormed(bad, "map.svg", r.output);
  std::vector<std::string> drawn = titlesIn(r.output, "stations");
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(drawn[0].starts_with("DB0AAA,") && drawn[1].starts_with("DB0EEE,"));
  EXPECT_EQ(titlesIn(r.output, "links"), (std::vector<std::string>{"DB0AAA - DB0EEE, 1200 baud, in operation"}));
  std::string unlocated = between(r.output, "<g id=\"unlocated\">", "</g>");
  // The callsign keeps its padding to 9 characters and a blank separates it from the locator,
  // hence the four blanks. DB0DDD has a blank locator, so only its callsign is looked for.
  for (const char* listed : {"DB0BBB    JN5XSE", "DB0CCC    ZZ99ZZ", "DB0DDD"})
    EXPECT_NE(unlocated.find(listed), std::string::npos) << listed;

  // In GeoJSON they are features without a geometry.
  ProgramResult geo = runZelvmap(bad.path(), {"--geojson"});
  bad.write("map.geojson", geo.output);
  ProgramResult info = runTool("ogrinfo", {"-ro", "-al", "-q", bad.file("map.geojson")});
  ASSERT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_EQ(occurrences(info.output, "POINT ("), 2u);
  EXPECT_EQ(occurrences(info.output, "LINESTRING ("), 1u);
  EXPECT_EQ(occurrences(info.output, "OGRFeature("), 5u + 4u);  // stations and pairs
}

TEST(ZelvmapErrors, ADatabaseThatFailsToLoadGivesZelvanorsMessageOnStandardErrorAndNothingElse) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and work only on the
    // directory they are given.
    void (*spoil)(const TempDir&);
  } cases[] = {
      {"no database", [](const TempDir& d) { std::remove(d.file("Zelvanor.FST").c_str()); }},
      {"older than its sources", [](const TempDir& d) { d.age("Zelvanor.FST", 3600); }},
      {"shorter than its counts",
       [](const TempDir& d) {
         std::string fst = d.read("Zelvanor.FST");
         d.write("Zelvanor.FST", fst.substr(0, fst.size() / 2));
         // Keeps the sources older than the rewritten database, so that the load fails for its
         // length and not for its age.
         d.age("Zelvanor.STN", 3600);
         d.age("Zelvanor.LNK", 3600);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string data = sampleNetwork(dir);
    c.spoil(dir);
    // zelvanor's answer for the same spoiled directory is the reference, so no wording is repeated
    // here. The two assertions below make sure that there is something to compare.
    ProgramResult answer = runZelvanor(data, {"DB0QAM"});
    std::string message = withoutBanner(answer.output);
    ASSERT_FALSE(message.empty()) << c.name;
    ASSERT_FALSE(answer.errors.empty()) << c.name;  // the cause, named by the load
    for (const char* format : {"--svg", "--geojson", "--html"}) {
      ProgramResult r = runZelvmap(data, {format});
      EXPECT_EQ(r.exitCode, 1) << c.name << format;
      EXPECT_EQ(r.output, "") << c.name << format;
      // What zelvanor divides between its two outputs, zelvmap puts entirely on standard error,
      // the cause before the message. Standard output stays empty, so a redirected map never holds
      // an error text.
      EXPECT_EQ(r.errors, answer.errors + message) << c.name << format;
    }
  }
  // A full disk: the error number of the write, as every program of the suite.
  TempDir full;
  std::string data = sampleNetwork(full);
  // Writing to /dev/full fails with ENOSPC, which is 28 on Linux, and that number is expected as
  // the exit code.
  for (const char* format : {"--svg", "--geojson", "--html"})
    EXPECT_EQ(runProgram({"zelvmap", {data, format}, {}, data, "", "/dev/full"}).exitCode, 28) << format;

  // With every file absent it is the language file that gets reported.
  TempDir nothing;
  ProgramResult r = runZelvmap(nothing.path(), {"--svg"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_NE(r.errors.find("no language file"), std::string::npos);
}

TEST(ZelvmapSvg, ARouteIsDrawnHopByHopWithItsBaudRatesAndZelvanorsReport) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  // Mixes upper and lower case, two callsigns joined by a slash and one that does not exist. Both
  // programs get the same words, so they have to treat each of them alike.
  const std::vector<std::string> query{"DB0QST", "db0qpa", "DB0QUL", "DB0QLA/DB0QSR", "NOSUCH"};
  ProgramResult z = runZelvanor(data, query);
  std::vector<std::string> hops = zelvanorRouteHops(z.output);
  // At least three stations, hence two hops, so that the order of the hops is tested too.
  ASSERT_GE(hops.size(), 3u) << z.output;
  std::vector<std::string> args{"--svg", "--route"};
  args.insert(args.end(), query.begin(), query.end());
  ProgramResult r = runZelvmap(data, args);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  expectWellFormed(dir, "route.svg", r.output);
  std::vector<std::string> hopTitles = titlesIn(r.output, "route");
  ASSERT_EQ(hopTitles.size(), hops.size() - 1);
  // Hop i runs from station i - 1 to station i, and its title keeps that direction. The pairs are
  // not sorted here as they are for the links, since a route drawn backwards would be wrong.
  for (std::size_t i = 1; i < hops.size(); ++i)
    EXPECT_TRUE(hopTitles[i - 1].starts_with(hops[i - 1] + " - " + hops[i] + ", ")) << hopTitles[i - 1];
  // Each hop is labelled with the baud rate of the marker zelvanor prints.
  std::string route = between(r.output, "<g id=\"route\">", "</g>");
  // The marker is the text in angle brackets after the first callsign, taken from zelvanor's
  // output so that no baud rate is fixed here.
  std::string firstMarker = between(z.output, hops[0] + " <", "> ");
  EXPECT_NE(route.find("class=\"hop-label\" x="), std::string::npos);
  EXPECT_NE(route.find(">" + firstMarker + "</text>"), std::string::npos) << firstMarker;
  // The report beside the map is zelvanor's, line for line; a line too
  // long for the column goes on in the rows below ("report more").
  std::string shown;
  std::string block = between(r.output, "<g id=\"route-report\">", "</g>");
  for (std::size_t at = block.find("<text "); at != std::string::npos; at = block.find("<text ", at + 1)) {
    const std::size_t open = block.find("\">", at);
    const std::string element = block.substr(at, open - at);
    // A continuation row takes back the newline of the row before it, so "AB" followed by a
    // continuation "CD" becomes "ABCD" and a newline. The emptiness check guards pop_back, which
    // is undefined on an empty string.
    if (element.find("class=\"report more") != std::string::npos && !shown.empty()) shown.pop_back();
    const std::string text = htmlUnescaped(block.substr(open + 2, block.find("</text>", open) - open - 2));
    // The column holds 46 characters, measured after unescaping, since an entity such as &amp;
    // takes up one place on the page.
    EXPECT_LE(text.size(), 46u) << text;
    shown += text + "\n";
  }
  std::string expected;
  // The lambda returns its vector by value and the loop keeps that temporary alive to its end.
  // Empty lines of the report are left out because the block has no rows for them.
  for (const std::string& line : [&] {
         std::vector<std::string> lines;
         std::stringstream in(asPageText(withoutBanner(z.output)));
         std::string l;
         while (std::getline(in, l)) if (!l.empty()) lines.push_back(l);
         return lines;
       }())
    expected += line + "\n";
  EXPECT_EQ(shown, expected);
}

TEST(ZelvmapSvg, LanguageIsChosenAsZelvanorsSlashLAndNotStored) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  // Kept to prove at the end that choosing a language for one run leaves this file byte for byte
  // as it was.
  std::string spk = dir.read("Zelvanor.SPK");
  ProgramResult german = runZelvmap(data, {"--svg", "--language", "g"});
  ASSERT_EQ(german.exitCode, 0) << german.errors;
  EXPECT_NE(german.output.find(">in Betrieb</text>"), std::string::npos);
  EXPECT_NE(german.output.find(">Knoten</text>"), std::string::npos);
  // Run after the German map and without the option: English again shows that the choice did not
  // outlast its run.
  ProgramResult english = runZelvmap(data, {"--svg"});
  EXPECT_NE(english.output.find(">in operation</text>"), std::string::npos);
  ProgramResult unknown = runZelvmap(data, {"--svg", "--language", "Q"});
  // An unknown language exits with 2, unlike the 1 of a data directory that cannot be loaded.
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.output, "");
  EXPECT_NE(unknown.errors.find("languages: E G"), std::string::npos) << unknown.errors;
  EXPECT_EQ(dir.read("Zelvanor.SPK"), spk);
}

// "  11°32' E" of zelvanor's locator report as whole degrees and minutes.
std::pair<int, int> degreesMinutes(const std::string& text) {
  // The degree sign is the single byte F8, as in code page 437. stoi skips the blanks in front of
  // the degrees, and the minutes are the two characters after the sign.
  std::size_t sign = text.find("\xF8");
  return {std::stoi(text.substr(0, sign)), std::stoi(text.substr(sign + 1, 2))};
}

TEST(ZelvmapGeoJson, AGisReaderCountsTheFeaturesAndFindsTheStationsWhereTheLocatorReportPutsThem) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  ProgramResult r = runZelvmap(data, {"--geojson"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(runZelvmap(data, {"--geojson"}).output, r.output);
  dir.write("map.geojson", r.output);
  SampleSources sources;
  ProgramResult summary = runTool("ogrinfo", {"-ro", "-al", "-so", dir.file("map.geojson")});
  ASSERT_EQ(summary.exitCode, 0) << summary.errors;
  // One feature for each callsign and one for each linked pair, including those without a usable
  // locator, which have no geometry but are still counted.
  EXPECT_NE(summary.output.find("Feature Count: " + std::to_string(sources.locator.size() + sources.pairs.size())),
            std::string::npos)
      << summary.output;
  EXPECT_NE(summary.output.find("WGS 84"), std::string::npos);

  for (const char* call : {"DB0QAM", "HB9QCH", "OE5XQL", "DB0QWU"}) {
    ProgramResult feature = runTool("ogrinfo", {"-ro", "-al", "-q", "-where", std::string("callsign='") + call + "'",
                                                dir.file("map.geojson")});
    std::string point = between(feature.output, "POINT (", ")");
    ASSERT_FALSE(point.empty()) << call << feature.output << feature.errors;
    // Longitude comes first in a GeoJSON position, latitude second.
    double lon = std::stod(point.substr(0, point.find(' ')));
    double lat = std::stod(point.substr(point.find(' ') + 1));
    std::string report = runZelvanor(data, {sources.locator.at(call)}).output;
    std::string line = between(report, "Locator " + sources.locator.at(call), "\r\n");
    std::size_t east = line.find(" E");
    ASSERT_NE(east, std::string::npos) << line;
    // The longitude stands before " E" and the latitude after it, so the line is split there.
    auto [lonDegrees, lonMinutes] = degreesMinutes(line.substr(0, east));
    auto [latDegrees, latMinutes] = degreesMinutes(line.substr(east + 2));
    EXPECT_EQ(static_cast<int>(lon), lonDegrees) << call;
    // zelvanor's minutes are whole and cut off, not rounded, so the same is done here: 11.541667
    // leaves 0.541667, times 60 is about 32.5, and 32 is compared. Rounding would give 33.
    EXPECT_EQ(static_cast<int>((lon - std::trunc(lon)) * 60), lonMinutes) << call;
    EXPECT_EQ(static_cast<int>(lat), latDegrees) << call;
    EXPECT_EQ(static_cast<int>((lat - std::trunc(lat)) * 60), latMinutes) << call;
  }
  // The names are quoted because FROM is a keyword in the query language of ogrinfo.
  ProgramResult link = runTool("ogrinfo", {"-ro", "-al", "-q", "-where", "\"from\"='DB0QAM' AND \"to\"='DB0QAU'",
                                           dir.file("map.geojson")});
  EXPECT_NE(link.output.find("baud (Integer) = 9600"), std::string::npos) << link.output << link.errors;
  EXPECT_NE(link.output.find("LINESTRING (11.541667 48.1875,10.875 48.354167)"), std::string::npos) << link.output;
}

}  // namespace

// A station kind's text of 250 characters, each escaped to five or more
// bytes, makes elements of well over a kilobyte: each is written whole.
TEST(ZelvmapSvg, AnElementLongerThanAnyOtherIsWrittenWholeAndRight) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  std::string language = dir.read("Zelvanor.E");
  // The two halves grow differently: 125 ampersands become 5 bytes each and 125 umlauts 2 bytes
  // each in UTF-8, so 250 bytes turn into 625 + 250 = 875.
  const std::string kind = std::string(125, '&') + std::string(125, '\x84');  // '&' and a-umlaut
  std::string escaped;
  for (int i = 0; i < 125; ++i) escaped += "&amp;";
  for (int i = 0; i < 125; ++i) escaped += "\xC3\xA4";
  std::string edited;
  std::size_t start = 0;
  for (int line = 1; start < language.size(); ++line) {
    std::size_t end = language.find("\r\n", start);
    // Steps past the line end, so that a copied line keeps its own; a last line without one runs
    // to the end of the file.
    end = end == std::string::npos ? language.size() : end + 2;
    // Lines are counted from 1. All six lines from 133 to 138 are replaced, so the long text has
    // to appear for every station whatever its kind, and the other lines keep their numbers.
    edited += line >= 133 && line <= 138 ? kind + "\r\n" : language.substr(start, end - start);
    start = end;
  }
  dir.write("Zelvanor.E", edited);
  ProgramResult r = runZelvmap(data, {"--svg"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  expectWellFormed(dir, "long.svg", r.output);
  const std::string body = between(r.output, "<g id=\"stations\">", "</g>");
  const std::size_t stations = occurrences(body, "<use ");
  // Without any station the two counts below would agree at zero and prove nothing.
  ASSERT_GT(stations, 0u);
  EXPECT_EQ(occurrences(body, ", " + escaped + ", "), stations);
  // Finding the closing tags once for each symbol shows that no element was cut off at its end.
  EXPECT_EQ(occurrences(body, "</title></use>\n"), stations);
}
