/*
 * Changes case, searches and pads text byte by byte, one byte counting as one character and one
 * column. The case rules sit in upcaseChar, which upcased reaches through the upcaseText template.
 */
#include "common/text.h"

#include <cmath>

char upcaseChar(char c) {
  // Where char is signed, 0x84 would be negative and match no case below, hence the unsigned copy.
  auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  switch (u) {
    case 0x84: return static_cast<char>(0x8E);
    case 0x94: return static_cast<char>(0x99);
    case 0x81: return static_cast<char>(0x9A);
    default: return c;
  }
}

char plainUpcase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upcased(std::string_view text) {
  std::string out(text);
  upcaseText(out);
  return out;
}

std::size_t lastCharPos(char c, std::string_view s) {
  // rfind counts from 0, the result from 1: the last 'a' of "abca" is at 3 and gives 4.
  std::size_t pos = s.rfind(c);
  return pos == std::string_view::npos ? s.size() : pos + 1;
}

std::string withoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string padLeft(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::int64_t roundHalfAway(double value) { return static_cast<std::int64_t>(std::round(value)); }
