/*
 * Builds the data directories the zelvmap tests run in, starts the programs under test and the
 * outside tools, and picks values out of their text output. A test first makes a directory with
 * one of the two network builders, which put the source files in place before zelvcomp compiles
 * them there. The path they return then goes to the runners for zelvmap and zelvanor. The
 * remaining functions work on strings alone, so they can be chained, as when a value cut out of a
 * page is then unescaped.
 */
#include "tests/zelvmap/zelvmap_fixture.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/cp437.h"

namespace {

const char* const kLanguageFiles[] = {"Zelvanor.E", "Zelvanor.G", "Zelvanor.SPK"};

void copyLanguageFiles(const TempDir& dir) {
  for (const char* name : kLanguageFiles) dir.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
}

// A failed ASSERT leaves only this function. The builder that called it still returns the
// directory's path, so the test goes on to its own checks with the failure already recorded.
void compile(const TempDir& dir) {
  ProgramResult r = runProgram({"zelvcomp", {dir.path()}, {}, dir.path(), "", ""});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Takes LF and CR LF alike. Empty lines inside the text are kept, which zelvanorRouteHops needs to
// find the end of a block, but a final line end adds no empty line: "a\r\n\r\nb\n" gives "a", ""
// and "b".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string sampleNetwork(const TempDir& dir) {
  copyLanguageFiles(dir);
  for (const char* name : {"Zelvanor.STN", "Zelvanor.LNK"})
    dir.write(name, readWholeFile(sourcePath(std::string("data/") + name)));
  compile(dir);
  return dir.path();
}

std::string compiledNetwork(const TempDir& dir, const std::vector<std::string>& stations,
                            const std::vector<std::string>& links) {
  copyLanguageFiles(dir);
  dir.write("Zelvanor.STN", crlfLines(stations));
  dir.write("Zelvanor.LNK", crlfLines(links));
  compile(dir);
  return dir.path();
}

// zelvmap is told its data directory by the first argument, zelvanor by the ZELVDATA variable;
// both also get it as the directory field of the run.
ProgramResult runZelvmap(const std::string& directory, const std::vector<std::string>& arguments) {
  std::vector<std::string> args{directory};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return runProgram({"zelvmap", args, {}, directory, "", ""});
}

ProgramResult runZelvanor(const std::string& directory, const std::vector<std::string>& arguments) {
  return runProgram({"zelvanor", arguments, {"ZELVDATA=" + directory}, directory, "", ""});
}

std::string withoutBanner(const std::string& output) {
  std::size_t at = 0;
  // Each round moves past one CR LF. Output with fewer than three line ends leaves at as npos and
  // gives an empty string.
  for (int i = 0; i < 3 && at != std::string::npos; ++i) {
    at = output.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  return at == std::string::npos ? std::string() : output.substr(at);
}

std::vector<std::string> zelvanorRouteHops(const std::string& output) {
  std::vector<std::string> lines = splitLines(output);
  std::size_t i = 0;
  while (i < lines.size() && !lines[i].starts_with("Route from")) ++i;
  while (i < lines.size() && !lines[i].empty()) ++i;  // header and exclusions
  // Steps over the blank line that ends the header. The index may already be past the last line
  // when there is no route block, and the loop below then does not run.
  ++i;
  std::vector<std::string> hops;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    std::size_t start = 0;
    const std::string& line = lines[i];
    while (start < line.size()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string::npos) end = line.size();
      std::string word = line.substr(start, end - start);
      start = end + 1;
      // The empty test comes first because two spaces in a row give an empty word, which has no
      // first character to look at. A line "DB0AAA > DB0BBB" leaves the two callsigns.
      bool marker = word.empty() || word[0] == '<' || word[0] == '(' || word == ">" || word == "???";
      if (!marker) hops.push_back(word);
    }
  }
  // "No route found." is a line of words too, but no callsign has a dot.
  if (!hops.empty() && hops.back().find('.') != std::string::npos) hops.clear();
  return hops;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

ProgramResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory) {
  std::string path = "/usr/bin/" + program;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; the
  // run below is therefore tried even when the program is missing.
  EXPECT_EQ(access(path.c_str(), X_OK), 0)
      << program << " is not installed; scripts/install-deps installs it (libxml2-utils, gdal-bin, chromium)";
  return runProgram({path, arguments, {"PATH=/usr/bin:/bin", "HOME=" + (directory.empty() ? "/tmp" : directory),
                                       "LC_ALL=C.UTF-8"},
                     directory, "", ""});
}

// Chromium's sandbox needs a user namespace, which root does not get from
// it and a process in a chroot (a package build's) cannot create: there the
// browser runs without it.
namespace {
// The trial runs in a forked child because unshare changes the process that calls it, and the test
// process must stay in its own namespace. The child leaves by _exit so that it neither flushes
// output buffers copied from the parent nor runs its exit handlers. A failed fork counts as no
// sandbox.
bool sandboxCanStart() {
  if (geteuid() == 0) return false;
  pid_t child = fork();
  if (child == 0) _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

ProgramResult chromium(const TempDir& profile, const std::vector<std::string>& flags, const std::string& url) {
  std::vector<std::string> args{"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--hide-scrollbars", "--enable-logging=stderr", "--v=0",
                                "--user-data-dir=" + profile.file("profile")};
  if (!sandboxCanStart()) args.push_back("--no-sandbox");
  args.insert(args.end(), flags.begin(), flags.end());
  args.push_back(url);
  return runTool("chromium", args, profile.path());
}

std::vector<std::string> consoleLines(const std::string& log) {
  std::vector<std::string> found;
  for (const std::string& line : splitLines(log))
    if (line.find(":CONSOLE") != std::string::npos) found.push_back(line);
  return found;
}

// Counts without overlap, so "aa" occurs once in "aaa". The needle must not be empty, as the
// search moves on by its length.
std::size_t occurrences(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

std::string between(const std::string& text, const std::string& begin, const std::string& end) {
  std::size_t from = text.find(begin);
  if (from == std::string::npos) return {};
  from += begin.size();
  // The search starts after the opening text, so both marks may be the same string. An absent mark
  // and an empty span give the same empty result.
  std::size_t to = text.find(end, from);
  return to == std::string::npos ? std::string() : text.substr(from, to - from);
}

std::string attributeOf(const std::string& html, const std::string& marker, const std::string& attribute) {
  std::size_t at = html.find(marker);
  if (at == std::string::npos) return {};
  std::size_t close = html.find('>', at);
  // The element is cut from the marker onwards, so only attributes written after the marker are
  // found.
  std::string element = html.substr(at, close - at);
  return between(element, attribute + "=\"", "\"");
}

std::string htmlUnescaped(const std::string& text) {
  static const std::pair<std::string, char> kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    for (const auto& [entity, character] : kEntities) {
      if (text.compare(i, entity.size(), entity) == 0) {
        c = character;
        // Stops on the entity's last character, and the loop's own step then passes it. Replaced
        // text is not read again, so "&amp;lt;" becomes "&lt;" and not "<".
        i += entity.size() - 1;
        break;
      }
    }
    out += c;
  }
  return out;
}

std::string asPageText(const std::string& cp437) {
  std::string utf8 = cp437ToUtf8(cp437), out;
  for (char c : utf8)
    if (c != '\r') out += c;
  return out;
}
