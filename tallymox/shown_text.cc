/*
 * Applies one rule for control characters in two ways, as a replacing copy and as a test.
 */
#include "tallymox/shown_text.h"

namespace {

bool isControl(char c) {
  // As a signed char, 0x84 would be negative and pass for a byte below 0x20.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string shownText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (isControl(c)) c = '?';
  return out;
}

bool hasControlCharacter(std::string_view text) {
  for (char c : text)
    if (isControl(c)) return true;
  return false;
}
