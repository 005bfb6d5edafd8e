// The page of zelvmap in headless chromium: it opens without a console
// message, a clicked station shows zelvanor's report, and routes entered
// through the form, or asked of its script, are zelvanor's routes hop for
// hop, exclusions, the exclusion file and the 30-station bound included.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "tests/zelvmap/zelvmap_fixture.h"
#include "tools/zelvmap/map_database.h"

namespace {

// The page goes to page.html in dir, so a second call with the same dir replaces the first page.
// An extra script goes last in the body and can use what the page's own scripts have set up. The
// result is the file URL for chromium.
std::string writePage(const TempDir& dir, const std::string& data, const std::string& extraScript = "") {
  ProgramResult r = runZelvmap(data, {"--html"});
  // An EXPECT, because the ASSERT macros return without a value and so cannot stand in a function
  // that returns one.
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  std::string page = r.output;
  if (!extraScript.empty()) page.insert(page.rfind("</body>"), "<script>" + extraScript + "</script>\n");
  dir.write("page.html", page);
  return "file://" + dir.file("page.html");
}

// The exit code and the silent console are checked here, so each test that opens a page through
// this function also proves that it ran without a message.
ProgramResult dumpDom(const TempDir& dir, const std::string& url) {
  ProgramResult r = chromium(dir, {"--dump-dom"}, url);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(consoleLines(r.errors), std::vector<std::string>{}) << url;
  return r;
}

TEST(ZelvmapPage, OpensWithoutAConsoleMessageAsOneFileAndGivesAScreenshot) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  std::string url = writePage(dir, data);
  std::string page = dir.read("page.html");
  EXPECT_EQ(runZelvmap(data, {"--html"}).output, page);  // the same bytes each time
  // Nothing to fetch: no source, link or stylesheet outside the file.
  for (const char* outside : {" src=", "<link", "url(", "@import", "href=\"http", "fetch("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  ProgramResult dom = dumpDom(dir, url);
  EXPECT_NE(dom.output.find("<svg"), std::string::npos);
  ProgramResult shot = chromium(dir, {"--window-size=1600,1000", "--screenshot=" + dir.file("page.png")}, url);
  EXPECT_EQ(shot.exitCode, 0) << shot.errors;
  EXPECT_EQ(consoleLines(shot.errors), std::vector<std::string>{});
  std::string png = dir.read("page.png");
  // The header fields read below end at byte 23, so a shorter file has to stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The size of the window, from the image header (big-endian).
  auto number = [&png](std::size_t at) {
    std::uint32_t v = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed. The
    // height 1000 is 0x03E8, and a negative E8 would set all the higher bits of v.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  // A PNG begins with eight signature bytes, then the length and type of the header chunk with
  // four bytes each. The width is therefore at byte 16 and the height at byte 20.
  EXPECT_EQ(number(16), 1600u);
  EXPECT_EQ(number(20), 1000u);
}

TEST(ZelvmapPage, AClickedStationShowsTheReportZelvanorGives) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  for (const char* call : {"DB0QAM", "DO0QPL", "HB9QSA"}) {
    // The symbol's id is "s" and the station's index; a real click event.
    std::string click = std::string("for (const u of document.querySelectorAll('#stations use'))") +
                        " if (u.querySelector('title').textContent.startsWith('" + call + ",'))" +
                        " u.dispatchEvent(new MouseEvent('click', {bubbles: true}));";
    // The page is written anew for each call, since the click script names the station.
    std::string url = writePage(dir, data, std::string(call) == "DO0QPL" ? "" : click);
    // The call is given in lower case, while the heading is checked against DO0QPL, so the
    // fragment must be read without regard to case.
    if (std::string(call) == "DO0QPL") url += "#station=do0qpl";  // not on the map: by the fragment
    ProgramResult dom = dumpDom(dir, url);
    std::string shown = htmlUnescaped(between(dom.output, "<pre id=\"report\">", "</pre>"));
    EXPECT_EQ(shown, asPageText(withoutBanner(runZelvanor(data, {call}).output))) << call;
    EXPECT_EQ(htmlUnescaped(between(dom.output, "<h2 id=\"report-call\">", "</h2>")), call);
  }
}

// The page at three window sizes and a phone's, checked by page_check.js:
// the sample network with a route and a sparse network (whose labels no
// link line may cross), with no console message.
TEST(ZelvmapPage, AtAnySizeTextsAreReadableUncutAndClearAndTheMapPansAndZooms) {
  // Each network gets a directory of its own, so the two check.html files do not overwrite each
  // other.
  TempDir sample, sparse;
  std::string sampleData = sampleNetwork(sample);
  std::vector<std::string> stations, links;
  const std::vector<std::string> calls{"DB0HUB", "DB0AAA", "DB0BBB", "DB0CCC", "DB0DDD", "DB0EEE", "OE1FFF", "F5GGG"};
  const std::vector<std::string> locators{"JN58SE", "JN58AA", "JN68AE", "JN59NA", "JN48XK", "JN57MM", "JN68PX", "JN47AB"};
  for (std::size_t i = 0; i < calls.size(); ++i)
    stations.push_back(calls[i] + ",0,9101,0,0,0,144.800,1200,N," + locators[i] + ",Site,Remark");
  // The links form a star: DB0HUB is joined to each of the other seven, which have no links among
  // themselves. Starting at 1 keeps the hub from being linked to itself.
  for (std::size_t i = 1; i < calls.size(); ++i) links.push_back(calls[0] + "," + calls[i] + ",0,0,9011,1200,2,10");
  std::string sparseData = compiledNetwork(sparse, stations, links);
  const std::string check = readWholeFile(sourcePath("tests/zelvmap/page_check.js"));
  // The directory is held by reference, so the page is written into the TempDir declared above and
  // not into a copy. The flag lines asks for the check that labels are clear of link lines and is
  // set only for the sparse network.
  struct Page {
    TempDir& dir;
    std::string data;
    std::vector<std::string> arguments;
    bool lines;
  } pages[] = {{sample, sampleData, {"--html", "--route", "DB0QST", "DB0QPA"}, false},
               {sparse, sparseData, {"--html"}, true}};
  for (const Page& p : pages) {
    ProgramResult r = runZelvmap(p.data, p.arguments);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string page = r.output;
    // The flag is set in the same script ahead of the check, so it is in place when the check
    // starts.
    page.insert(page.rfind("</body>"),
                std::string("<script>") + (p.lines ? "window.checkLines = true;\n" : "") + check + "</script>\n");
    p.dir.write("check.html", page);
    // The page is written once and opened at four window sizes, which makes eight browser runs for
    // the two pages.
    for (const char* size : {"800,600", "1400,1000", "1920,1080", "400,800"}) {
      ProgramResult dom = chromium(p.dir, {"--window-size=" + std::string(size), "--dump-dom"},
                                   "file://" + p.dir.file("check.html"));
      ASSERT_EQ(dom.exitCode, 0) << dom.errors;
      EXPECT_EQ(consoleLines(dom.errors), std::vector<std::string>{}) << size;
      const std::string found = htmlUnescaped(between(dom.output, "<pre id=\"check\">", "</pre>"));
      // The check leaves its findings as JSON in the page. An empty failures list is a pass, and
      // otherwise the whole text is printed with the size and the arguments.
      EXPECT_NE(found.find("\"failures\":[]"), std::string::npos) << size << " " << joined(p.arguments) << ": " << found;
      // The clicked station's report is zelvanor's.
      const std::string call = between(found, "\"clicked\":\"", "\"");
      // The check chooses the station it clicks and names it in its findings. Without a name there
      // is no report to compare with.
      ASSERT_FALSE(call.empty()) << found;
      EXPECT_EQ(htmlUnescaped(between(dom.output, "<pre id=\"report\">", "</pre>")),
                asPageText(withoutBanner(runZelvanor(p.data, {call}).output)))
          << call;
    }
  }
}

TEST(ZelvmapPage, RoutesEnteredThroughTheFormAreZelvanorsRoutes) {
  TempDir dir;
  std::string data = sampleNetwork(dir);
  // The file has to exist before the page is written, since zelvmap runs in writePage. It mixes a
  // link, a blank line, a call that is no station and a station, with the line ends of DOS.
  dir.write("Zelvanor.N_V", "DB0QUL/DB0QAU\r\n\r\nnosuch\r\nDB0QRO\r\n");
  std::string url = writePage(dir, data);
  // The same words serve as zelvanor's arguments and, split up, as the fields of the form. A start
  // equal to the destination gives "none" just as an excluded destination does, while a call the
  // network lacks gives "unknown".
  struct Query {
    std::vector<std::string> words;  // start, destination, exclusions
    const char* status;
  } queries[] = {
      {{"DB0QST", "DB0QPA"}, "route"},
      {{"db0qst", "OE5XQL", "DB0QAM", "DB0QWS/OE2XQS"}, "route"},
      {{"HB9QCH", "DB0QNB", "DB0QIN", "OE9XQB"}, "route"},
      {{"DB0QKE", "DB0QRE", "DB0QRE"}, "none"},  // the destination excluded
      {{"DB0QAM", "DB0QAM"}, "none"},
      {{"DB0QAM", "NOSUCH"}, "unknown"},
  };
  for (const Query& q : queries) {
    std::string exclusions;
    // Exclusions begin at the third word and are joined by an encoded space. The second query
    // gives "DB0QAM%20DB0QWS/OE2XQS".
    for (std::size_t i = 2; i < q.words.size(); ++i) exclusions += (i > 2 ? "%20" : "") + q.words[i];
    ProgramResult dom = dumpDom(dir, url + "#from=" + q.words[0] + "&to=" + q.words[1] + "&exclude=" + exclusions);
    EXPECT_EQ(attributeOf(dom.output, "<div id=\"route-result\"", "data-status"), q.status) << q.words[1];
    std::string hops = joined(zelvanorRouteHops(runZelvanor(data, q.words).output));
    EXPECT_EQ(attributeOf(dom.output, "<div id=\"route-result\"", "data-hops"), hops) << q.words[0] << q.words[1];
    // Drawn hop by hop on the map.
    std::size_t hopCount = hops.empty() ? 0 : occurrences(hops, " ");
    EXPECT_EQ(occurrences(between(dom.output, "<g id=\"route\">", "</g>"), "<line class=\"hop\""), hopCount);
  }
  // --route draws the same route into the page and fills the form with it.
  ProgramResult routed = runZelvmap(data, {"--html", "--route", "DB0QST", "DB0QPA", "DB0QAU"});
  EXPECT_EQ(attributeOf(routed.output, "<div id=\"route-result\"", "data-hops"),
            joined(zelvanorRouteHops(runZelvanor(data, {"DB0QST", "DB0QPA", "DB0QAU"}).output)));
  EXPECT_NE(routed.output.find("id=\"route-exclude\" name=\"exclude\" placeholder=\"CALL CALL1/CALL2\" value=\"DB0QAU\""),
            std::string::npos);
}

// A network full of ties (equal costs, cost 0, kinds that only end a
// route) and a chain of 32 stations for the bound.
std::string tieNetwork(const TempDir& dir, int stations) {
  std::vector<std::string> stn, lnk;
  // The fixed seed feeds a small linear congruential generator, which makes the numbers repeat
  // from run to run. Its unsigned arithmetic wraps by definition, and the upper half is used
  // because the low bits of such a generator repeat after short periods.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // Numbers below ten get a leading zero, so station 5 is DA0T05, the form the exclusion file of
  // the ties network uses.
  auto call = [](const char* prefix, int i) { return std::string(prefix) + (i < 10 ? "0" : "") + std::to_string(i); };
  for (int i = 0; i < stations; ++i) {
    // The places fall in the squares JN57 and JN58, with subsquare letters from A to X.
    std::string locator = "JN5" + std::to_string(7 + next(2)) + static_cast<char>('A' + next(24)) +
                          static_cast<char>('A' + next(24));
    stn.push_back(call("DA0T", i) + ",0,9501,0,0,0,144.800,1200,,"+ locator + ",,");
  }
  for (int i = 0; i < 32; ++i) stn.push_back(call("DA0C", i) + ",0,9501,0,0,0,144.800,1200,,JN68AA,,");
  // Each pair is stored with the smaller number first, so 7 to 3 and 3 to 7 are the same entry and
  // the second is skipped.
  std::set<std::pair<int, int>> pairs;
  // Repeated entries weight the draw: four of ten kinds are 0 and four of eight costs are 10,
  // which makes routes of equal cost common.
  const int kinds[] = {0, 0, 0, 0, 2, 3, 6, 1, 4, 5};
  const int costs[] = {10, 10, 10, 10, 0, 20, 5, 255};
  // This is the number of tries, not of links: 40 stations give 100 tries, and those that hit the
  // same station twice or a pair already taken add nothing.
  for (int k = 0; k < stations * 5 / 2; ++k) {
    int a = static_cast<int>(next(static_cast<std::uint32_t>(stations)));
    int b = static_cast<int>(next(static_cast<std::uint32_t>(stations)));
    if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second) continue;
    lnk.push_back(call("DA0T", a) + "," + call("DA0T", b) + "," + std::to_string(kinds[next(10)]) + ",0,9501,1200,2," +
                  std::to_string(costs[next(8)]));
  }
  // The 31 links make a single line, so there is just one path between any two stations of the
  // chain. Whether it counts as a route then depends on its length alone.
  for (int i = 1; i < 32; ++i) lnk.push_back(call("DA0C", i - 1) + "," + call("DA0C", i) + ",0,0,9501,9600,2,1");
  return compiledNetwork(dir, stn, lnk);
}

struct Query {
  std::string from, to;
  std::vector<std::string> exclusions;
};

// What the engine gives for each query: "route:" and the station numbers,
// or "none:".
std::vector<std::string> engineAnswers(const std::string& data, const std::vector<Query>& queries) {
  std::vector<std::string> answers;
  auto opened = openMapDatabase(data, std::nullopt);
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<MapDatabase>>(opened));
  // EXPECT does not leave the function, and std::get on the wrong alternative would throw. The
  // empty result then fails the caller's comparison with the page's answers.
  if (!std::holds_alternative<std::unique_ptr<MapDatabase>>(opened)) return answers;
  MapDatabase& map = *std::get<std::unique_ptr<MapDatabase>>(opened);
  for (const Query& q : queries) {
    MapRoute route = computeRoute(map.session, q.from, q.to, q.exclusions);
    std::string text = route.path.empty() ? "none:" : "route:";
    for (std::size_t i = 0; i < route.path.size(); ++i) text += (i > 0 ? "," : "") + std::to_string(route.path[i]);
    answers.push_back(text);
  }
  return answers;
}

// One page load answers the whole list. The script calls the page's own search for each query and
// writes one line per answer, in the order of the queries and in the form engineAnswers uses.
std::vector<std::string> pageAnswers(const TempDir& dir, const std::string& data, const std::vector<Query>& queries) {
  std::string list = "[";
  for (const Query& q : queries) {
    // A query becomes ["A","B",["C","D/E"]] with a comma after it, and JavaScript accepts the
    // comma left after the last one. The calls go in without escaping, so they must contain no
    // quotes or backslashes.
    list += "[\"" + q.from + "\",\"" + q.to + "\",[";
    for (std::size_t i = 0; i < q.exclusions.size(); ++i) list += (i > 0 ? ",\"" : "\"") + q.exclusions[i] + "\"";
    list += "]],";
  }
  list += "]";
  std::string script = "const out = " + list +
                       ".map(([a, b, e]) => { const r = window.zelvmapRoute(a, b, e);"
                       " return r.status + ':' + r.path.join(','); });"
                       "const pre = document.createElement('pre'); pre.id = 'batch';"
                       "pre.textContent = out.join('\\n'); document.body.appendChild(pre);";
  ProgramResult dom = dumpDom(dir, writePage(dir, data, script));
  std::vector<std::string> answers;
  std::string batch = between(dom.output, "<pre id=\"batch\">", "</pre>");
  // The bound includes the end of the text, so the last line is taken although no line break
  // follows it. There is one more answer than there are line breaks, and an empty text gives one
  // empty answer.
  for (std::size_t start = 0; start <= batch.size();) {
    std::size_t end = batch.find('\n', start);
    if (end == std::string::npos) end = batch.size();
    answers.push_back(batch.substr(start, end - start));
    start = end + 1;
  }
  return answers;
}

TEST(ZelvmapPage, TheSearchInThePageFindsTheEnginesRouteForEveryPair) {
  // The networks differ in how they are made, so each brings a function. The lambdas capture
  // nothing and therefore convert to the plain function pointer.
  struct Network {
    const char* name;
    std::string (*make)(const TempDir&);
    const char* exclusionFile;
  } networks[] = {
      {"sample", [](const TempDir& d) { return sampleNetwork(d); }, "DB0QAU/DB0QAM\r\n"},
      {"ties", [](const TempDir& d) { return tieNetwork(d, 40); }, "DA0T05\r\nda0t07/DA0T08\r\n\r\nNOSUCH\r\n"},
  };
  for (const Network& n : networks) {
    TempDir dir;
    std::string data = n.make(dir);
    // The exclusion file is in place before either side is asked, so that the engine and the page
    // work under the same standing exclusions.
    dir.write("Zelvanor.N_V", n.exclusionFile);
    std::vector<std::string> calls;
    ProgramResult geo = runZelvmap(data, {"--geojson"});
    for (std::size_t at = geo.output.find("\"callsign\":\""); at != std::string::npos;
         at = geo.output.find("\"callsign\":\"", at + 1)) {
      // The searched text is 12 characters long, so the call starts right behind its opening quote
      // and runs to the next one.
      std::size_t from = at + 12;
      calls.push_back(geo.output.substr(from, geo.output.find('"', from) - from));
    }
    ASSERT_GT(calls.size(), 30u) << n.name;
    std::vector<Query> queries;
    for (std::size_t a = 0; a < calls.size(); ++a) {
      for (std::size_t b = 0; b < calls.size(); ++b) {
        // A pair of a station with itself is included. With a = 2 and b = 5 the sum is 7, so
        // station 5 is excluded, which is the destination itself, together with the link between
        // stations 6 and 7.
        Query q{calls[a], calls[b], {}};
        // Every seventh pair also avoids a station and, in both directions, a link.
        if ((a + b) % 7 == 0) q.exclusions = {calls[(a + 3) % calls.size()], calls[(b + 1) % calls.size()] + "/" + calls[(b + 2) % calls.size()]};
        queries.push_back(q);
      }
    }
    std::vector<std::string> expected = engineAnswers(data, queries);
    std::vector<std::string> got = pageAnswers(dir, data, queries);
    // The loop below uses one index for both lists, so it must not start when their lengths
    // differ.
    ASSERT_EQ(got.size(), expected.size()) << n.name;
    std::size_t routes = 0, differ = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
      routes += expected[i].starts_with("route:") ? 1 : 0;
      // The counter goes up for each difference, but only the first five are printed, so a broken
      // search does not flood the log.
      if (got[i] != expected[i] && ++differ <= 5)
        ADD_FAILURE() << n.name << " " << queries[i].from << " -> " << queries[i].to << ": page " << got[i]
                      << ", engine " << expected[i];
    }
    EXPECT_EQ(differ, 0u) << n.name;
    // Without this, two sides that both answered "none:" nearly everywhere would agree and prove
    // little.
    EXPECT_GT(routes, queries.size() / 3) << n.name;  // the pairs are mostly connected
  }
  // The chain: 29 stations are a route, 30 are none.
  TempDir dir;
  std::string data = tieNetwork(dir, 40);
  // From 00 to 28 is 29 stations and from 00 to 29 is 30. From 31 back to 03 is 29 again, which
  // tries the bound against the direction in which the links were written.
  std::vector<Query> chain{{"DA0C00", "DA0C28", {}}, {"DA0C00", "DA0C29", {}}, {"DA0C31", "DA0C03", {}}};
  std::vector<std::string> expected = engineAnswers(data, chain);
  EXPECT_EQ(pageAnswers(dir, data, chain), expected);
  EXPECT_TRUE(expected[0].starts_with("route:"));
  EXPECT_EQ(expected[1], "none:");
  // The zelvanor program is asked as well, so the bound is confirmed by its printed routes and not
  // just by the engine call. The count of 29 includes both ends.
  EXPECT_EQ(joined(zelvanorRouteHops(runZelvanor(data, {"DA0C00", "DA0C29"}).output)), "");
  EXPECT_EQ(zelvanorRouteHops(runZelvanor(data, {"DA0C00", "DA0C28"}).output).size(), 29u);
}

}  // namespace
