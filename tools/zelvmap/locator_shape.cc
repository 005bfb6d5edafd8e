/*
 * Tests a text position by position for the shape of a six-character locator.
 */
#include "tools/zelvmap/locator_shape.h"

namespace {

bool letterUpTo(char c, char last) {
  return (c >= 'A' && c <= last) || (c >= 'a' && c <= static_cast<char>(last - 'A' + 'a'));
}

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isUsableLocator(std::string_view l) {
  // The size test comes first and keeps the indexes in bounds.
  return l.size() == 6 && letterUpTo(l[0], 'R') && letterUpTo(l[1], 'R') && digit(l[2]) && digit(l[3]) &&
         letterUpTo(l[4], 'X') && letterUpTo(l[5], 'X');
}
