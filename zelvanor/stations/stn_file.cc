#include "zelvanor/stations/stn_file.h"

#include "common/short_string.h"

namespace {

constexpr std::size_t kCommaColumn = 9;  // 0-based: column 10

// The line with blanks inserted before its first comma until the comma
// stands in column 10, cut at 255 like every line; ten blanks in front
// when it has no comma.
Text255 paddedLine(std::string_view line) {
  std::size_t comma = line.find(',');
  Text255 padded;
  if (comma == std::string_view::npos) {
    padded = std::string(10, ' ');
    padded += line;
    return padded;
  }
  padded = line.substr(0, comma);
  if (comma < kCommaColumn) padded += std::string(kCommaColumn - comma, ' ');
  padded += line.substr(comma);
  return padded;
}

std::string withoutLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

}  // namespace

// The first 9 characters of paddedLine, formed without the padded line.
RecordText<9> stnLineKey(std::string_view line) {
  std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) comma = 0;  // ten blanks in front: a blank key
  std::size_t kept = comma < kCommaColumn ? comma : kCommaColumn;
  char key[kCommaColumn];
  line.copy(key, kept);
  for (std::size_t i = kept; i < kCommaColumn; ++i) key[i] = ' ';
  return RecordText<9>(std::string_view(key, kCommaColumn));
}

// The key is the line up to its first comma (at most 9 characters) padded
// with blanks, or nine blanks when the line has no comma: so a line whose
// characters before a comma differ from the key's is passed over after a
// look at its first few.
bool stnLineHasKey(std::string_view line, std::string_view key) {
  if (key.size() != kCommaColumn) return false;
  const bool blankKey = key.find_first_not_of(' ') == std::string_view::npos;
  for (std::size_t i = 0; i < kCommaColumn; ++i) {
    if (i < line.size() && line[i] == ',') return key.find_first_not_of(' ', i) == std::string_view::npos;
    if (i >= line.size() || line[i] != key[i]) return blankKey && line.find(',') == std::string_view::npos;
  }
  return blankKey || line.find(',', kCommaColumn) != std::string_view::npos;
}

StnRemarks stnRemarks(std::string_view line) {
  Text255 paddedText = paddedLine(line);
  std::string_view padded = paddedText.view();
  std::size_t last = padded.rfind(',');
  if (last == std::string_view::npos) return {withoutLeadingBlanks(padded), withoutLeadingBlanks(padded)};
  std::size_t before = last == 0 ? std::string_view::npos : padded.rfind(',', last - 1);
  std::size_t firstStart = before == std::string_view::npos ? 0 : before + 1;
  return {withoutLeadingBlanks(padded.substr(firstStart, last - firstStart)),
          withoutLeadingBlanks(padded.substr(last + 1))};
}

std::optional<std::string_view> StnCopy::lineOf(std::string_view key) {
  if (indexed_ != file_.generation()) {
    firstLine_.clear();
    for (int n = 1; std::optional<std::string_view> line = file_.line(n); ++n)
      firstLine_.emplace(std::string(stnLineKey(*line).view()), n);
    indexed_ = file_.generation();
  }
  auto found = firstLine_.find(std::string(key));
  if (found == firstLine_.end()) return std::nullopt;
  return file_.line(found->second);
}
