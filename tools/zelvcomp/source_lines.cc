/*
 * Cuts decoded text into numbered lines and attaches to each the reason it cannot be taken, if
 * there is one. Numbers count skipped blank lines too, so they match both the editor's view and
 * the numbers the decoder gave its problems.
 */
#include "tools/zelvcomp/source_lines.h"

#include <map>

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr char kCtrlZ = 0x1A;

bool onlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool hasControlCharacter(const std::string& text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::vector<SourceLine> splitSourceLines(const DecodedSource& source) {
  std::map<int, std::string> badCharacters(source.problems.begin(), source.problems.end());
  std::string_view bytes = source.text;
  if (std::size_t end = bytes.find(kCtrlZ); end != std::string_view::npos) bytes = bytes.substr(0, end);

  std::vector<SourceLine> lines;
  std::size_t start = 0;
  for (int number = 1; start < bytes.size(); ++number) {
    std::size_t newline = bytes.find('\n', start);
    // A last line without LF runs to the end of the text; a final LF starts no further line.
    std::size_t stop = newline == std::string::npos ? bytes.size() : newline;
    std::string text(bytes.substr(start, stop - start));
    start = stop + 1;
    // CR goes only before an LF. One at the very end of the text stays and is reported as a
    // control character.
    if (newline != std::string::npos && !text.empty() && text.back() == '\r') text.pop_back();
    std::string problem;
    // The tests run in order and the first one that applies names the problem, so a decoding
    // problem outranks length.
    if (auto bad = badCharacters.find(number); bad != badCharacters.end()) {
      problem = bad->second;
    } else if (text.size() > kMaxLineLength) {
      problem = "line longer than 255 characters";
    } else if (hasControlCharacter(text)) {
      problem = "line holds a control character";
    } else if (onlyBlanks(text)) {
      continue;
    }
    lines.push_back({number, std::move(text), std::move(problem)});
  }
  return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      // The last field has no comma after it, so an empty line gives one empty field and "A,,B"
      // gives three.
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}
