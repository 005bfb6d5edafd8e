/*
 * Checks the text of single fields and turns each into the form that is stored: a number within a
 * range, or text of a fixed shape. The parsers share one pattern: trim the blanks, test the shape,
 * then build the value, and give nothing as soon as a test fails. Nothing is kept between calls,
 * so their order does not matter.
 */
#include "tools/zelvcomp/text_fields.h"

#include "common/text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

}  // namespace

std::string trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::optional<std::int64_t> parseInteger(std::string_view field, std::int64_t low, std::int64_t high) {
  std::string text = trimmed(field);
  std::string_view digits = text;
  bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  // The sign is already off here, so a lone "-" leaves no digits and is refused, as is a leading
  // "+". With at most 12 digits the sum below cannot overflow 64 bits, so the length must be
  // tested before the loop.
  if (!allDigits(digits) || digits.size() > 12) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<std::string> parseDate(std::string_view field) {
  std::string text = trimmed(field);
  if (text.size() != 4 || !allDigits(text)) return std::nullopt;
  // The length test above makes these indexes valid; "0413" gives month 13 and is refused.
  int month = (text[2] - '0') * 10 + (text[3] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  return text;
}

std::optional<std::string> parseFrequency(std::string_view field) {
  std::string text = trimmed(field);
  if (text.empty()) return std::string(9, ' ');
  if (text == "-1.0") return padLeft(text, 9);
  std::size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  if (!allDigits(whole)) return std::nullopt;
  // A dot needs one to three digits after it, so "438." is refused while "438" passes.
  if (fraction.size() > 3 || (dot != std::string::npos && !allDigits(fraction))) return std::nullopt;
  // Drops leading zeros but keeps the last digit: "007" becomes "7" and "000" becomes "0". The
  // limit of five digits below counts what is left.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  if (whole.size() > 5) return std::nullopt;
  fraction.append(3 - fraction.size(), '0');
  if (whole == "0" && fraction == "000") return std::nullopt;
  return padLeft(whole + "." + fraction, 9);
}

std::optional<std::string> parseLocator(std::string_view field) {
  std::string text = upcased(trimmed(field));
  if (text.empty()) return std::string(6, ' ');
  if (text.size() != 6) return std::nullopt;
  auto within = [](char c, char first, char last) { return c >= first && c <= last; };
  bool fine = within(text[0], 'A', 'R') && within(text[1], 'A', 'R') && isDigit(text[2]) &&
              isDigit(text[3]) && within(text[4], 'A', 'X') && within(text[5], 'A', 'X');
  if (!fine) return std::nullopt;
  return text;
}

std::string callsignProblem(std::string_view text) {
  if (text.empty()) return "empty callsign";
  if (text.size() > 9) return "callsign \"" + std::string(text) + "\" longer than 9 characters";
  // The first bad character decides the message; a blank counts as one, since nothing is trimmed
  // here.
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return "callsign \"" + std::string(text) + "\" must be written in capitals";
    if (!isCapital(c) && !isDigit(c) && c != '-') {
      return "callsign \"" + std::string(text) + "\" may hold only capitals, digits and \"-\"";
    }
  }
  return "";
}

std::string paddedCallsign(std::string_view callsign) { return padRight(callsign, 9); }
