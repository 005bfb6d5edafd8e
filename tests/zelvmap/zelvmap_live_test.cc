// zelvmap --live: a zelvlive document drawn onto the sample network (the
// fixture names confirmed, stale and missing links of DB0QAM, a missing
// link to a station the database lacks and an unknown station): the SVG
// read by xmllint, the GeoJSON by ogrinfo, the page's legend and live
// report in headless chromium, and live files that are no such document.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tests/zelvmap/zelvmap_fixture.h"
#include "tools/zelvmap/json_value.h"
#include "tools/zelvmap/live_state.h"

namespace {

std::string liveFixture() { return sourcePath("tests/zelvmap/fixtures/live.json"); }

// The class of the link line whose title starts with `ends` ("A - B,").
std::string linkClass(const std::string& svg, const std::string& ends) {
  const std::size_t title = svg.find("<title>" + ends + ",");
  if (title == std::string::npos) return "<none>";
  // The title stands inside its line element, so the nearest "<line " before it is the element
  // wanted. The text handed to between() stops at the title, so a line without a class cannot
  // borrow one from a later element.
  const std::size_t line = svg.rfind("<line ", title);
  return between(svg.substr(line, title - line), "class=\"", "\"");
}

// One run of --svg is checked from several sides: well-formed XML, the class on each line, the
// paint order, the wording of the titles and the legend.
TEST(ZelvmapLive, TheSvgDrawsEachLinkInItsLiveStateAndTheLegendNamesThem) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  ProgramResult r = runZelvmap(data, {"--svg", "--live", liveFixture()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The fixture names a station the database lacks, and even so nothing may appear on standard
  // error.
  EXPECT_EQ(r.errors, "");
  dir.write("live.svg", r.output);
  // xmllint reads a file, hence the write before it. With --noout it prints no document, only its
  // complaints, and the exit code tells whether the SVG is well-formed.
  ProgramResult lint = runTool("xmllint", {"--noout", dir.file("live.svg")});
  EXPECT_EQ(lint.exitCode, 0) << lint.errors;
  const std::string& svg = r.output;
  // A live state is added to the classes a network link already has, as in "s0 b3 lv-c". A missing
  // link is not one of the network's lines and carries lv-m alone. DB0QBX keeps its plain classes
  // because the live document does not name that link.
  const std::map<std::string, std::string> classes{
      {"DB0QAM - DB0QAU", "s0 b3 lv-c"}, {"DB0QAM - DK0QMU", "s0 b4 lv-c"}, {"DB0QAM - DB0QER", "s0 b3 lv-c"},
      {"DB0QAM - DB0QHP", "s0 b3 lv-s"}, {"DB0QAM - DB0QFS", "s0 b1 lv-s"}, {"DB0QAM - DB0QWS", "s0 b3 lv-s"},
      {"DB0QAM - DB0QIN", "lv-m"},       {"DB0QAM - DB0QLA", "lv-m"},       {"DB0QAM - DB0QBX", "s5 b3"},
  };
  for (const auto& [ends, cls] : classes) EXPECT_EQ(linkClass(svg, ends), cls) << ends;
  // The missing link to a station the database lacks has no line.
  EXPECT_EQ(svg.find("OE1XQY"), std::string::npos);
  // A missing line runs between the two symbols, over the network's links.
  EXPECT_LT(svg.find("<g id=\"links\">"), svg.find("<g id=\"live-missing\">"));
  // DB0QLA has a null quality in the fixture, which the title words as "not a neighbour". The
  // title gives the time to the minute.
  EXPECT_NE(svg.find("<title>DB0QAM - DB0QLA, missing, not a neighbour, last heard 2027-01-02 06:00 UTC</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("<title>DB0QAM - DB0QWS, 9600 baud, in operation, stale, not a neighbour, last heard "
                     "2026-12-05 06:00 UTC</title>"),
            std::string::npos);
  // The cut ends at the first closing g tag, so the legend has to stay one flat group for these
  // checks to see all of it. The > and < round each text make it the whole content of its element,
  // not a part of a longer one.
  const std::string legend = between(svg, "<g id=\"live-legend\">", "</g>");
  for (const char* text : {">Live state DB0QAM<", ">checked 2027-01-04 06:00 UTC<", ">confirmed<", ">stale<",
                           ">missing<", ">Unknown stations (reachable)<", ">OE3XQZ-15 WIEN via DK0QMU quality 180<"})
    EXPECT_NE(legend.find(text), std::string::npos) << text;
  // The style of the states, once.
  EXPECT_EQ(occurrences(svg, ".lv-s{stroke-opacity:0.35;stroke-dasharray:5 4}"), 1u);
  EXPECT_EQ(occurrences(svg, ".lv-m{stroke:#e7298a;"), 1u);
}

// ogrinfo reads the file as a GIS program would, so the types it prints show that the properties
// are taken as times and integers and not as plain text.
TEST(ZelvmapLive, TheGeoJsonLinksCarryTheirLiveStateAndMissingLinksAreLines) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  ProgramResult r = runZelvmap(data, {"--geojson", "--live", liveFixture()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  dir.write("map.geojson", r.output);
  // Each entry of shown is looked for as a substring, so "LINESTRING (" asks only that the link
  // has a geometry. The DB0QIN row gives the coordinates in full, longitude before latitude,
  // starting at DB0QAM.
  struct Link {
    const char* from;
    const char* to;
    std::vector<std::string> shown;  // lines ogrinfo prints of the feature
  } links[] = {
      {"DB0QAM", "DB0QAU", {"live (String) = confirmed", "lastHeard (DateTime) = 2027/01/03 22:14:09+00",
                            "quality (Integer) = 200", "baud (Integer) = 9600", "LINESTRING ("}},
      {"DB0QAM", "DB0QWS", {"live (String) = stale", "lastHeard (DateTime) = 2026/12/05 06:00:00+00",
                            "quality (Integer) = (null)"}},
      {"DB0QAM", "DB0QIN", {"live (String) = missing", "lastHeard (DateTime) = (null)", "quality (Integer) = 120",
                            "LINESTRING (11.541667 48.1875,11.458333 48.770833)"}},
      {"DB0QAM", "DB0QLA", {"live (String) = missing", "quality (Integer) = (null)", "LINESTRING ("}},
      {"DB0QAM", "OE1XQY", {"live (String) = missing", "quality (Integer) = 90"}},
      {"DB0QAM", "DB0QBX", {"live (String) = (null)", "lastHeard (DateTime) = (null)", "quality (Integer) = (null)"}},
  };
  for (const Link& link : links) {
    // In the filter double quotes mark a field name and single quotes a value. The field called
    // from needs its quotes because FROM is also an SQL keyword.
    ProgramResult feature = runTool("ogrinfo", {"-ro", "-al", "-q", "-where",
                                                std::string("\"from\"='") + link.from + "' AND \"to\"='" + link.to + "'",
                                                dir.file("map.geojson")});
    ASSERT_EQ(feature.exitCode, 0) << feature.errors;
    // Exactly one feature per pair: a confirmed or stale link marks the network's own feature and
    // must not add a second one beside it.
    EXPECT_EQ(occurrences(feature.output, "OGRFeature("), 1u) << link.to << feature.output;
    for (const std::string& line : link.shown)
      EXPECT_NE(feature.output.find(line), std::string::npos) << link.to << ": " << line << "\n" << feature.output;
  }
  // The station the database lacks has no place: its link has no geometry.
  ProgramResult outside = runTool("ogrinfo", {"-ro", "-al", "-q", "-where", "\"to\"='OE1XQY'", dir.file("map.geojson")});
  EXPECT_EQ(outside.output.find("LINESTRING"), std::string::npos) << outside.output;
  // Every feature of the map without --live, and the three missing links.
  ProgramResult plain = runZelvmap(data, {"--geojson"});
  // The three are the links to DB0QIN, DB0QLA and OE1XQY. The last counts too, although it has no
  // geometry.
  EXPECT_EQ(occurrences(r.output, "{\"type\":\"Feature\""), occurrences(plain.output, "{\"type\":\"Feature\"") + 3);
}

TEST(ZelvmapLive, ThePageNamesEachStateInItsLegendAndShowsAStationsLiveStateBesideItsReport) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  ProgramResult r = runZelvmap(data, {"--html", "--live", liveFixture()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The legend's texts as the reader sees them (drawn, with a size), then a
  // click on DB0QAU's symbol.
  const std::string script =
      "const seen = [];\n"
      "for (const t of document.querySelectorAll('#legend text'))\n"
      "  if (t.getBoundingClientRect().width > 0) seen.push(t.textContent);\n"
      "const pre = document.createElement('pre'); pre.id = 'check'; pre.textContent = seen.join('|');\n"
      "document.body.appendChild(pre);\n"
      "for (const u of document.querySelectorAll('#stations use'))\n"
      "  if (u.querySelector('title').textContent.startsWith('DB0QAU,'))\n"
      "    u.dispatchEvent(new MouseEvent('click', {bubbles: true}));\n";
  std::string page = r.output;
  // Placed just before the closing body tag, the script runs when the page's elements and its own
  // scripts are already there. Searching from the end passes over an earlier mention of the tag in
  // the page.
  page.insert(page.rfind("</body>"), "<script>" + script + "</script>\n");
  dir.write("page.html", page);
  ProgramResult dom = chromium(dir, {"--window-size=1400,1000", "--dump-dom"}, "file://" + dir.file("page.html"));
  ASSERT_EQ(dom.exitCode, 0) << dom.errors;
  EXPECT_EQ(consoleLines(dom.errors), std::vector<std::string>{});
  // The bars added at both ends let the first and last text be matched like the others: "|stale|"
  // can match only a complete text, never a piece of a longer one.
  const std::string seen = "|" + between(dom.output, "<pre id=\"check\">", "</pre>") + "|";
  for (const char* text : {"|confirmed|", "|stale|", "|missing|", "|Unknown stations (reachable)|",
                           "|OE3XQZ-15 WIEN via DK0QMU quality 180|"})
    EXPECT_NE(seen.find(text), std::string::npos) << text << " in " << seen;
  // The whole element is compared, so DB0QAU shows its one link and nothing about the other links
  // of DB0QAM.
  EXPECT_EQ(between(dom.output, "<pre id=\"report-live\">", "</pre>"),
            "Link DB0QAM - DB0QAU: confirmed, quality 200, last heard 2027-01-03 22:14 UTC\n");
  // The live state has an element of its own. The report beside it must remain exactly what
  // zelvanor prints, less the banner.
  EXPECT_EQ(htmlUnescaped(between(dom.output, "<pre id=\"report\">", "</pre>")),
            asPageText(withoutBanner(runZelvanor(data, {"DB0QAU"}).output)));
}

// A station the live document does not name shows no live place; the own
// station shows when it was checked and each of its links.
TEST(ZelvmapLive, ThePagesLiveTextsByStation) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  ProgramResult r = runZelvmap(data, {"--html", "--live", liveFixture()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The live texts lie in the page as a JSON object keyed by call, so they can be read from the
  // output without starting a browser.
  const std::string texts = between(r.output, "<script type=\"application/json\" id=\"live-data\">", "</script>");
  // The doubled backslash matches the two characters of a JSON line break escape, not a real line
  // break. The text is left open at the end because more links of DB0QAM follow. The check time
  // has its seconds here, while the legend cuts it to the minute.
  EXPECT_NE(texts.find("\"DB0QAM\":\"Checked against the live tables 2027-01-04T06:00:02Z\\n"
                       "Link DB0QAM - DB0QAU: confirmed, quality 200, last heard 2027-01-03 22:14 UTC\\n"),
            std::string::npos)
      << texts;
  // The closing quote is part of the match, which proves that this link is all there is for
  // DB0QLA.
  EXPECT_NE(texts.find("\"DB0QLA\":\"Link DB0QAM - DB0QLA: missing, not a neighbour, last heard 2027-01-02 06:00 UTC\\n\""),
            std::string::npos)
      << texts;
  // DB0QBX has a link to DB0QAM in the network, but the live document is silent on it, so its key
  // is absent rather than present with an empty text.
  EXPECT_EQ(texts.find("\"DB0QBX\""), std::string::npos);
  // The element for the live text is in the page as generated, before any script has run.
  EXPECT_EQ(attributeOf(r.output, "<pre id=\"report-live\"", "id"), "report-live");
}

// A long list of unknown stations is cut at forty, the rest counted.
TEST(ZelvmapLive, ALongListOfUnknownStationsEndsInTheirCount) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  std::string unknown;
  // The calls run from OE3X10 to OE3X54. Starting at 10 keeps the numbers at two digits, and the
  // nulls leave the call as the only text of each line.
  for (int i = 0; i < 45; ++i)
    unknown += std::string(i ? "," : "") + "{\"callsign\":\"OE3X" + std::to_string(10 + i) +
               "\",\"mnemonic\":null,\"via\":null,\"quality\":null}";
  dir.write("many.json", "{\"document\":\"zelvlive\",\"version\":1,\"ownCall\":\"DB0QAM\",\"checkedAt\":null,"
                         "\"confirmedLinks\":[],\"staleLinks\":[],\"missingLinks\":[],\"unknownStations\":[" +
                             unknown + "]}");
  ProgramResult r = runZelvmap(data, {"--svg", "--live", dir.file("many.json")});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Forty of the 45 are drawn in the order of the file, OE3X10 to OE3X49. OE3X50 is the first left
  // out, and five remain to be counted.
  EXPECT_EQ(occurrences(r.output, "class=\"report unknown-station\""), 40u);
  EXPECT_NE(r.output.find(">OE3X49</text>"), std::string::npos);
  EXPECT_EQ(r.output.find(">OE3X50</text>"), std::string::npos);
  EXPECT_NE(r.output.find(">and 5 more</text>"), std::string::npos);
}

// Live files that are not a zelvlive document: exit 2, the file and the
// reason on standard error, nothing on standard output, whatever the format.
TEST(ZelvmapLive, AFileThatIsNoLiveDocumentIsRefusedWithItsNameAndReason) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  const std::string good = readWholeFile(liveFixture());
  dir.makeDirectory("folder");
  // The reader stops at the first fault in its own order: time.json has no lists either, yet
  // checkedAt is what it reports, and quality.json fails before its absent missingLinks matters. A
  // reason that ends in "at byte " is only the start of the message. The NUL text needs its length
  // of 24 spelled out, or the string would end at the NUL.
  struct Case {
    const char* name;
    std::string bytes;  // written to the file unless empty
    std::string reason;
  } cases[] = {
      {"text.json", "zelvlive: DB0QAM\n", "not JSON: not a value at byte 0"},
      {"empty.json", "", "not JSON: unexpected end at byte 0"},
      {"cut.json", good.substr(0, good.size() / 2), "not JSON: unterminated string at byte "},
      {"twice.json", good + good, "not JSON: text after the document at byte "},
      {"deep.json", std::string(100, '[') + std::string(100, ']'), "not JSON: nested too deeply at byte 65"},
      {"nul.json", std::string("{\"document\":\"zel\0vlive\"}", 24), "not JSON: control character in a string at byte "},
      {"array.json", "[1,2]", "not a zelvlive --json document"},
      {"other.json", "{\"document\":\"zelvanor\",\"version\":1}", "not a zelvlive --json document"},
      {"version.json", "{\"document\":\"zelvlive\",\"version\":2}", "a zelvlive document of a version other than 1"},
      {"nolists.json", "{\"document\":\"zelvlive\",\"version\":1,\"ownCall\":\"DB0QAM\",\"checkedAt\":null}",
       "not a zelvlive document: confirmedLinks is not a list"},
      {"quality.json",
       "{\"document\":\"zelvlive\",\"version\":1,\"ownCall\":\"DB0QAM\",\"checkedAt\":null,\"confirmedLinks\":[],"
       "\"staleLinks\":[{\"from\":\"DB0QAM\",\"to\":\"DB0QWS\",\"quality\":300,\"lastHeard\":null}]}",
       "not a zelvlive document: staleLinks[0].quality is not a quality 0 to 255 or null"},
      {"time.json",
       "{\"document\":\"zelvlive\",\"version\":1,\"ownCall\":\"DB0QAM\",\"checkedAt\":\"yesterday\"}",
       "not a zelvlive document: document.checkedAt is not a time or null"},
      {"entry.json",
       "{\"document\":\"zelvlive\",\"version\":1,\"ownCall\":\"DB0QAM\",\"checkedAt\":null,\"confirmedLinks\":[7]}",
       "not a zelvlive document: confirmedLinks[0] is not an object"},
      {"nosuch.json", "", "No such file or directory"},
      {"folder", "", "Permission denied"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    // The name decides this, not the bytes: empty.json is written with no content to try an empty
    // file. The name nosuch.json is left without a file, and folder is the directory made above.
    if (std::string(c.name) != "nosuch.json" && std::string(c.name) != "folder") dir.write(c.name, c.bytes);
    for (const char* format : {"--svg", "--geojson", "--html"}) {
      ProgramResult r = runZelvmap(data, {format, "--live", path});
      EXPECT_EQ(r.exitCode, 2) << c.name << format;
      EXPECT_EQ(r.output, "") << c.name << format;
      // The message is compared from its start to the end of the expected reason, so a byte offset
      // may follow. If the reason does not occur, npos plus its length wraps round to one less
      // than that length, and the short piece left cannot equal the expected text.
      EXPECT_EQ(r.errors.substr(0, r.errors.find(c.reason) + c.reason.size()), "zelvmap: " + path + ": " + c.reason)
          << c.name << format;
      EXPECT_EQ(r.errors.back(), '\n');
      // One line break in all, and the check above has it at the end, so the message is a single
      // line.
      EXPECT_EQ(occurrences(r.errors, "\n"), 1u) << r.errors;
    }
  }
  // The repeated option is refused even though both name the same valid file. The message speaks
  // of the command line and not of a file.
  ProgramResult twice = runZelvmap(data, {"--svg", "--live", liveFixture(), "--live", liveFixture()});
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_EQ(twice.errors, "zelvmap: --live given twice; see zelvmap --help\n");
}

// The reader's texts are printable whatever the file holds; escapes are
// read as JSON means them.
TEST(LiveState, TextsArePrintableAndEscapesAreRead) {
  auto parsed = parseLiveState(
      "{\"document\":\"zelvlive\",\"version\":1,\"ownCall\":\"DB0\\u0051AM\",\"checkedAt\":\"2027-01-04T06:00:02Z\","
      "\"confirmedLinks\":[],\"staleLinks\":[],\"missingLinks\":[],\"unknownStations\":[{\"callsign\":\"OE3XQZ-15\","
      "\"mnemonic\":\"W\\u00e9N<\\ud83d\\ude00\\t\",\"via\":null,\"quality\":null}]}");
  // The text after the check is evaluated only when the check fails. Then the variant holds the
  // error, so std::get does not throw.
  ASSERT_TRUE(std::holds_alternative<LiveState>(parsed)) << std::get<LiveStateError>(parsed).reason;
  const LiveState& live = std::get<LiveState>(parsed);
  EXPECT_EQ(live.ownCall, "DB0QAM");
  ASSERT_EQ(live.unknown.size(), 1u);
  // Each byte outside printable ASCII becomes one question mark, counted in UTF-8: two for the é,
  // four for the surrogate pair and one for the tab. The < stays as it is, so whoever writes the
  // text into SVG or HTML still has to escape it.
  EXPECT_EQ(live.unknown[0].mnemonic, "W??N<?????");
  EXPECT_EQ(live.unknown[0].via, std::nullopt);
  // The key ignores case, trailing blanks and the suffix -0, so "db0qau-0 " and "DB0QAU" are the
  // same station. Another suffix, such as -15, stays part of the key.
  EXPECT_EQ(liveCallKey("db0qau-0 "), "DB0QAU");
  EXPECT_EQ(liveCallKey("DB0QXX-15"), "DB0QXX-15");
}

// The JSON reader takes what RFC 8259 allows and nothing else, and says
// where it stopped.
TEST(JsonValue, NumbersStringsAndTheirFaults) {
  // The number counts only in rows with an empty reason. A faulty number is reported at its first
  // byte, so "1e" gives byte 0, while a string fault is reported where reading stopped, so an
  // opening quote and abc give byte 4. "01" reads as the value 0 followed by stray text at byte 1,
  // and 1e999 is refused because it does not fit a double.
  struct Case {
    std::string text;
    std::string reason;  // empty: read
    double number;
  } cases[] = {
      {"0", "", 0},
      {"-12.5e+2", "", -1250},
      {"1E3", "", 1000},
      {" \t\r\n7\n", "", 7},
      {"01", "text after the document at byte 1", 0},
      {"+1", "not a value at byte 0", 0},
      {"-", "not a number at byte 0", 0},
      {"1.", "not a number at byte 0", 0},
      {".5", "not a value at byte 0", 0},
      {"1e", "not a number at byte 0", 0},
      {"1e999", "not a number at byte 0", 0},
      {"NaN", "not a value at byte 0", 0},
      {"[1,]", "not a value at byte 3", 0},
      {"{\"a\":1,}", "expected a member name at byte 7", 0},
      {"{\"a\" 1}", "expected : at byte 5", 0},
      {"\"\\x\"", "bad escape in a string at byte 3", 0},
      {"\"\\u12G4\"", "bad \\u escape in a string at byte 3", 0},
      {"\"abc", "unterminated string at byte 4", 0},
      {"tru", "unknown word at byte 0", 0},
      {"[1 2]", "expected , or ] at byte 3", 0},
  };
  for (const Case& c : cases) {
    auto parsed = parseJson(c.text);
    if (c.reason.empty()) {
      ASSERT_TRUE(std::holds_alternative<JsonValue>(parsed)) << c.text << ": " << std::get<JsonError>(parsed).reason;
      EXPECT_EQ(std::get<JsonValue>(parsed).number, c.number) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<JsonError>(parsed)) << c.text;
      EXPECT_EQ(std::get<JsonError>(parsed).reason, c.reason) << c.text;
    }
  }
  auto text = parseJson("\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"");
  ASSERT_TRUE(std::holds_alternative<JsonValue>(text));
  EXPECT_EQ(std::get<JsonValue>(text).text, "a\"\\/\b\f\n\r\t\xC3\xA9");
}

}  // namespace
