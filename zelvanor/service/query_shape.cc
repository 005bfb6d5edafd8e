/*
 * Tests text against a small number grammar without converting it, so no value can overflow. The
 * helpers move one shared position forward, and a text is a number only when that position reaches
 * its end.
 */
#include "zelvanor/service/query_shape.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Advances over one or more digits; false when there is none.
bool digits(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  return pos > start;
}

void optionalSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
}

}  // namespace

bool readsAsReal(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  optionalSign(text, pos);
  // A digit must precede the point, so ".5" fails, as does "5." below.
  if (!digits(text, pos)) return false;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!digits(text, pos)) return false;
  }
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    optionalSign(text, pos);
    if (!digits(text, pos)) return false;
  }
  return pos == text.size();
}

// The length test keeps substr in range. A leading blank is allowed, so "JN 5" passes.
bool middleDigitsTest(std::string_view query) { return query.size() >= 4 && readsAsReal(query.substr(2, 2)); }

std::size_t firstBlankPosition(std::string_view query) {
  std::size_t blank = query.find(' ');
  return blank == std::string_view::npos ? 0 : blank + 1;
}

bool readStopsAtBlank(std::string_view query) {
  std::size_t blank = query.find(' ');
  // A blank in front leaves an empty text, which is no number.
  return blank != std::string_view::npos && readsAsReal(query.substr(0, blank));
}
