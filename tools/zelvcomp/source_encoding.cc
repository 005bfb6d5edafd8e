#include "tools/zelvcomp/source_encoding.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/cp437.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = 0x1A;

struct Decoded {
  std::uint32_t codePoint = 0;
  std::size_t length = 0;  // 0: not a UTF-8 sequence
};

// One UTF-8 sequence at `at`, in its shortest form, no surrogate, at most U+10FFFF.
Decoded decodeAt(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  unsigned lead = byte(0);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                        : 0;
  if (length == 0) return {};
  if (length == 1) return {lead, 1};
  unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(1) < low || byte(1) > high) return {};
  std::uint32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned next = byte(i);
    if (next < 0x80 || next > 0xBF) return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

// Valid UTF-8 with at least one character outside ASCII.
bool isUtf8Text(std::string_view text) {
  bool beyondAscii = false;
  for (std::size_t at = 0; at < text.size();) {
    Decoded d = decodeAt(text, at);
    if (d.length == 0) return false;
    beyondAscii = beyondAscii || d.length > 1;
    at += d.length;
  }
  return beyondAscii;
}

std::string codePointName(std::uint32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace

// Appends one UTF-8 line, converted, to `out`.
void convertLine(std::string_view text, int line, DecodedSource& out) {
  bool problem = false;
  for (std::size_t at = 0; at < text.size();) {
    Decoded d = decodeAt(text, at);
    if (d.length == 1) {
      out.text += text[at];
    } else if (std::optional<unsigned char> converted = cp437ByteFor(d.codePoint)) {
      out.text += static_cast<char>(*converted);
    } else {
      if (!problem) {
        out.problems.emplace_back(line, "character \"" + std::string(text.substr(at, d.length)) + "\" (" +
                                            codePointName(d.codePoint) + ") has no code page 437 form");
      }
      problem = true;
      out.text += '?';
    }
    at += d.length;
  }
  if (!problem) out.convertedLines.push_back(line);
}

DecodedSource decodeSource(std::string_view bytes) {
  DecodedSource out;
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    out.byteOrderMarkRemoved = true;
  }
  std::string_view body = bytes.substr(0, bytes.find(kCtrlZ));
  out.text.reserve(bytes.size());
  int line = 1;
  for (std::size_t start = 0; start < body.size(); ++line) {
    std::size_t end = body.find('\n', start);
    end = end == std::string_view::npos ? body.size() : end + 1;
    std::string_view text = body.substr(start, end - start);
    if (isUtf8Text(text)) {
      convertLine(text, line, out);
    } else {
      out.text += text;
    }
    start = end;
  }
  out.text += bytes.substr(body.size());
  return out;
}
