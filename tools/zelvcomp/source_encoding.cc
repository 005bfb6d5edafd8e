/*
 * Turns the bytes of a source file into code page 437 text. decodeSource drops the byte-order
 * mark, cuts the text at the first Ctrl-Z and tests the part before it line by line with
 * isUtf8Text. Lines that pass go through convertLine, which also records converted lines and
 * problems; the rest is copied byte for byte.
 */
#include "tools/zelvcomp/source_encoding.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/cp437.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = 0x1A;

// Valid UTF-8 with at least one character outside ASCII.
bool isUtf8Text(std::string_view text) {
  bool beyondAscii = false;
  for (std::size_t at = 0; at < text.size();) {
    Utf8Char d = decodeUtf8At(text, at);
    // Length 0 marks an invalid sequence; leaving here also keeps the loop from standing still.
    if (d.length == 0) return false;
    beyondAscii = beyondAscii || d.length > 1;
    at += d.length;
  }
  return beyondAscii;
}

std::string codePointName(std::uint32_t codePoint) {
  // Room for "U+", eight hex digits and the end mark; E9 hex gives "U+00E9".
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace

// Appends one UTF-8 line, converted, to `out`.
void convertLine(std::string_view text, int line, DecodedSource& out) {
  // The text must have passed isUtf8Text, because a length of 0 would never advance the loop. The
  // bytes C3 A9 (e acute), for example, become the single byte 82 hex.
  bool problem = false;
  for (std::size_t at = 0; at < text.size();) {
    Utf8Char d = decodeUtf8At(text, at);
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
  // A line with a problem is named in `problems` only, not here as well.
  if (!problem) out.convertedLines.push_back(line);
}

DecodedSource decodeSource(std::string_view bytes) {
  DecodedSource out;
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    out.byteOrderMarkRemoved = true;
  }
  std::string_view body = bytes.substr(0, bytes.find(kCtrlZ));
  // Enough for the whole result, since a character never becomes more than one byte.
  out.text.reserve(bytes.size());
  int line = 1;
  for (std::size_t start = 0; start < body.size(); ++line) {
    std::size_t end = body.find('\n', start);
    // The LF belongs to its line and is copied with it; a last line without one runs to the end of
    // the body.
    end = end == std::string_view::npos ? body.size() : end + 1;
    std::string_view text = body.substr(start, end - start);
    if (isUtf8Text(text)) {
      convertLine(text, line, out);
    } else {
      out.text += text;
    }
    start = end;
  }
  // From the Ctrl-Z on; adds nothing when there was none.
  out.text += bytes.substr(body.size());
  return out;
}
