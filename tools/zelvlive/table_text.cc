/*
 * Cuts text into lines and words without copying it: the results are views into the caller's text,
 * which must outlive them.
 */
#include "tools/zelvlive/table_text.h"

std::vector<NumberedLine> completeLines(std::string_view text) {
  std::vector<NumberedLine> lines;
  int number = 0;
  for (;;) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Empty lines are counted and kept too, so the number matches the line in the file.
    lines.push_back({++number, line});
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<int> smallNumber(std::string_view text, int limit) {
  // Nine digits come to 999999999 at most, which fits a 32-bit int, so the sum below cannot
  // overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}
