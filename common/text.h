// Character and text helpers shared by every program.
//
// upcaseChar/upcaseText know the code page 437 umlauts (a-umlaut, o-umlaut,
// u-umlaut become their capitals; sharp s stays). plainUpcase turns only a
// to z into capitals. All functions are pure and cannot fail.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

char upcaseChar(char c);
char plainUpcase(char c);

template <typename Text>
void upcaseText(Text& text) {
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = upcaseChar(text[i]);
}

std::string upcased(std::string_view text);

// Position (from 1) of the last occurrence of c in s; when c does not occur,
// the length of s (0 for an empty s).
std::size_t lastCharPos(char c, std::string_view s);

// The text without any blank (0x20).
std::string withoutBlanks(std::string_view text);

// Decimal text of a number, no padding, "-" for negative values.
std::string decimal(std::int64_t value);

// `text` right-aligned in `width` columns with blanks (never cut).
std::string padLeft(std::string_view text, std::size_t width);
// padLeft(decimal(value), width) appended to `out` (a std::string or a
// ShortString, which cuts it where it is full), without a temporary.
template <typename Text>
void appendPaddedDecimal(Text& out, std::int64_t value, std::size_t width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  for (std::size_t column = length; column < width; ++column) out += ' ';
  out += std::string_view(digits, length);
}
// `text` padded with blanks on the right to `width` columns (never cut).
std::string padRight(std::string_view text, std::size_t width);

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -0.5 -> -1).
std::int64_t roundHalfAway(double value);
