#include "tools/zelvcomp/source_lines.h"

#include <cstring>

#include "common/files.h"

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr char kCtrlZ = 0x1A;

std::string wholeFile(InputFile& file) {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    std::size_t n = file.read(chunk, sizeof chunk);
    bytes.append(chunk, n);
    if (n < sizeof chunk) return bytes;
  }
}

bool onlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool hasControlCharacter(const std::string& text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::optional<std::vector<SourceLine>> readSourceLines(const std::string& fileName,
                                                       Diagnostics& diagnostics) {
  InputFile file;
  if (int error = file.open(fileName); error != 0) {
    diagnostics.reportProblem(fileName, 0, std::string("cannot be opened: ") + std::strerror(error));
    return std::nullopt;
  }
  std::string bytes = wholeFile(file);
  file.close();
  if (std::size_t end = bytes.find(kCtrlZ); end != std::string::npos) bytes.resize(end);

  std::vector<SourceLine> lines;
  std::size_t start = 0;
  for (int number = 1; start < bytes.size(); ++number) {
    std::size_t newline = bytes.find('\n', start);
    std::size_t stop = newline == std::string::npos ? bytes.size() : newline;
    std::string text = bytes.substr(start, stop - start);
    start = stop + 1;
    if (newline != std::string::npos && !text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > kMaxLineLength) {
      diagnostics.reportProblem(fileName, number, "line longer than 255 characters");
    } else if (hasControlCharacter(text)) {
      diagnostics.reportProblem(fileName, number, "line holds a control character");
    } else if (!onlyBlanks(text)) {
      lines.push_back({number, std::move(text)});
    }
  }
  return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}
