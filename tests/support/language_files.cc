/*
 * Generates numbered message files and the help text expected from them, so both follow the same
 * numbering.
 */
#include "tests/support/language_files.h"

std::string languageFile(const std::string& code, int count, const std::map<int, std::string>& lines) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    auto given = lines.find(n);
    // Code "G", count 2 and {2: "x"} give "G1" and "x", each with CR LF. Given numbers outside 1
    // to count are ignored.
    text += (given != lines.end() ? given->second : code + std::to_string(n)) + "\r\n";
  }
  return text;
}

std::string placeholderLanguage(const std::string& code) {
  std::map<int, std::string> lines;
  for (int n : {10, 11, 14}) lines[n] = code + std::to_string(n) + " [n] end";
  lines[43] = code + "43 [a] and [b]";
  return languageFile(code, 237, lines);
}

void writeLanguage(const TempDir& dir, const std::string& code, const std::string& sub) {
  dir.write(sub + "Zelvanor." + code, placeholderLanguage(code));
}

std::string helpText(const std::string& code) {
  std::string text;
  for (int n = 66; n <= 76; ++n) text += code + std::to_string(n) + "\r\n";
  return text + "\r\n";
}
