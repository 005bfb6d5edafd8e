/*
 * Spells a lower-case path in one of three ways and finds it again below a root, whatever the case
 * of its parts. The search goes down one directory at a time and keeps "no match" apart from "two
 * matches"; the reading helper turns either into a test failure.
 */
#include "tests/support/dos_spelling.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

char lowerOf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerOf(a[i]) != lowerOf(b[i])) return false;
  return true;
}

}  // namespace

std::string spelled(std::string_view name, Spelling spelling) {
  std::string out(name);
  bool startOfWord = true;
  for (char& c : out) {
    switch (spelling) {
      // Nothing is converted here, so `name` must already be in lower case.
      case Spelling::lower: break;
      case Spelling::dos: c = upperOf(c); break;
      case Spelling::mixed: c = startOfWord ? upperOf(c) : lowerOf(c); break;
    }
    // The next letter is a capital after a slash or a dot: "info/list.zub" becomes
    // "Info/List.Zub".
    startOfWord = c == '/' || c == '.';
  }
  return out;
}

std::string spellingName(const testing::TestParamInfo<Spelling>& info) {
  switch (info.param) {
    case Spelling::lower: return "LowerCase";
    case Spelling::dos: return "DosCapitals";
    case Spelling::mixed: return "Mixed";
  }
  return "";
}

std::string findIgnoringCase(const std::string& root, std::string_view name) {
  std::string path = root;
  // With "a/b" the parts are [0,1) and [2,3), then start is 4 and the loop ends.
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = std::min(name.find('/', start), name.size());
    std::string_view part = name.substr(start, end - start);
    std::vector<std::string> found;
    std::error_code error;
    // With the error code, a directory that can't be opened yields no entries instead of throwing,
    // and so counts as no match.
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
      if (sameIgnoringCase(entry.path().filename().string(), part)) found.push_back(entry.path().filename().string());
    if (found.empty()) return "";
    if (found.size() > 1) return "?";
    path += "/" + found.front();
    start = end + 1;
  }
  return path;
}

std::string readIgnoringCase(const std::string& root, std::string_view name) {
  std::string path = findIgnoringCase(root, name);
  EXPECT_NE(path, "?") << name << " stands in two spellings";
  EXPECT_NE(path, "") << name << " is missing";
  // EXPECT_NE lets the function go on, so the two markers must not reach the file read.
  if (path.empty() || path == "?") return "";
  return readWholeFile(path);
}
