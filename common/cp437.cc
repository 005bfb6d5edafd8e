/*
 * Translates both ways between code page 437 bytes and Unicode through one 128-entry table,
 * indexed directly on the way out and searched on the way back. The UTF-8 side rests on two
 * primitives: decodeUtf8At checks and reads one sequence, appendUtf8 writes one. The functions for
 * whole texts step through their input with these and keep no state between calls.
 */
#include "common/cp437.h"

namespace {

// Unicode code points of the bytes 0x80 to 0xFF.
constexpr std::uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

Utf8Char decodeUtf8At(std::string_view text, std::size_t at) {
  // Reads past the end give 0, which lies outside each continuation range, so a sequence cut short
  // fails the checks below without a length test of its own.
  auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  unsigned lead = byte(0);
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass U+10FFFF, so they
  // get length 0 just as a stray continuation byte does.
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  // Without the test of `at`, the 0 read past the end would count as a one-byte NUL character.
  if (at >= text.size() || length == 0) return {};
  if (length == 1) return {lead, 1};
  unsigned low = 0x80, high = 0xBF;  // the second byte's range: no overlong form, surrogate or beyond U+10FFFF
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(1) < low || byte(1) > high) return {};
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
  // AC this starts with 2; the loop makes it 0x82, then 0x20AC.
  std::uint32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned next = byte(i);
    if (next < 0x80 || next > 0xBF) return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

std::optional<std::string> utf8LineAsCp437(std::string_view line) {
  std::string out;
  bool beyondAscii = false;
  for (std::size_t at = 0; at < line.size();) {
    Utf8Char c = decodeUtf8At(line, at);
    // One bad sequence settles the whole line as not UTF-8, and what was converted so far is
    // dropped.
    if (c.length == 0) return std::nullopt;
    beyondAscii = beyondAscii || c.length > 1;
    if (c.length == 1) out += line[at];
    else out += static_cast<char>(cp437ByteFor(c.codePoint).value_or('?'));
    at += c.length;
  }
  if (!beyondAscii) return std::nullopt;
  return out;
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  }
  // The last six bits are the same step for each multi-byte form: 0xE9 gives C3 above and A9 here.
  out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

std::uint32_t cp437CodePoint(unsigned char byte) { return byte < 0x80 ? byte : kUpperHalf[byte - 0x80]; }

std::optional<unsigned char> cp437ByteFor(std::uint32_t codePoint) {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  // The table is not sorted by code point, hence the linear search; 0xE9 is found at index 2 and
  // gives 0x82.
  for (unsigned i = 0; i < 128; ++i)
    if (kUpperHalf[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t plain = 0;  // where the run of ASCII bytes, which stand as they are, begins
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) continue;
    out.append(text.substr(plain, i - plain));
    appendUtf8(out, cp437CodePoint(byte));
    plain = i + 1;
  }
  // Adds the ASCII tail after the last converted byte. When that byte ended the text, `plain`
  // equals its size and substr gives an empty view.
  out.append(text.substr(plain));
  return out;
}
