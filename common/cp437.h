// Code page 437, the character set of every text the suite keeps and shows,
// against Unicode. Pure functions; none can fail.
//
// cp437ToUtf8: the bytes 0x80 to 0xFF become the UTF-8 form of their
// characters; all other bytes pass unchanged. cp437CodePoint gives the
// Unicode code point of one byte (bytes below 0x80 are ASCII);
// cp437ByteFor the byte of a code point, or nothing when code page 437 has
// no such character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string cp437ToUtf8(std::string_view text);
std::uint32_t cp437CodePoint(unsigned char byte);
std::optional<unsigned char> cp437ByteFor(std::uint32_t codePoint);
// Appends the UTF-8 form of a code point below 0x110000.
void appendUtf8(std::string& out, std::uint32_t codePoint);

// One UTF-8 sequence at `at` of `text`: its code point and length, length 0
// when the bytes there are no sequence in its shortest form (overlong, cut
// short, a surrogate, beyond U+10FFFF, a stray continuation byte).
struct Utf8Char {
  std::uint32_t codePoint = 0;
  std::size_t length = 0;
};
Utf8Char decodeUtf8At(std::string_view text, std::size_t at);
// A text line as a UTF-8 editor or a code page 437 one left it: when it is
// valid UTF-8 and holds a character outside ASCII, its code page 437 form
// (a character without a code page 437 byte becomes '?'); nothing for any
// other line, which is code page 437 already (overlong and other invalid
// UTF-8 included).
std::optional<std::string> utf8LineAsCp437(std::string_view line);
