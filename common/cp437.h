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
