// Text pieces for the SVG, GeoJSON and HTML writers: code page 437 shown as
// UTF-8, escaped for XML or JSON, and numbers in a fixed, locale-free form
// (the same bytes on every machine). Pure; cannot fail. Control characters
// that XML cannot carry become U+FFFD.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Code page 437 bytes as UTF-8, then escaped for XML text and attributes.
std::string xmlText(std::string_view cp437);
// xmlText appended to `out`.
void appendXmlText(std::string& out, std::string_view cp437);
// True when xmlText gives the bytes unchanged (printable ASCII but & < > ").
bool plainXmlText(std::string_view text);
// Already UTF-8, escaped for XML.
std::string xmlEscaped(std::string_view utf8);
// Code page 437 bytes as a JSON string literal (quotes included); "<" is
// written as \u003c so the text can stand inside a <script> element.
std::string jsonText(std::string_view cp437);
// jsonText appended to `out`, in one pass and without a copy.
void appendJsonText(std::string& out, std::string_view cp437);
// A UTF-8 text as a JSON string literal.
std::string jsonEscaped(std::string_view utf8);

// `value` with `decimals` (0 to 8) digits after the point, rounded half
// away from zero (as llround rounds); "-0.0" is written "0.0", a value out
// of range (beyond 9e15 units of the last digit, or not a number) "0".
void appendFixed(std::string& out, double value, int decimals);
std::string fixed(double value, int decimals);
void appendInteger(std::string& out, std::int64_t value);

// The same texts written at `out`, which has room for kNumberSpace bytes;
// each gives the end of what it wrote.
inline constexpr std::size_t kNumberSpace = 32;
inline char* writeFixed(char* out, double value, int decimals);
char* writeInteger(char* out, std::int64_t value);
// writeFixed but for its short path.
char* writeAnyFixed(char* out, double value, int decimals);

// Two decimal digits for each of 0..99.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// `scaled` in whole units, halves away from zero: what llround gives, for
// |scaled| below 2^63 (the fraction that truncation leaves is exact).
inline std::int64_t roundedUnits(double scaled) {
  const auto units = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(units);
  return units + (fraction >= 0.5) - (fraction <= -0.5);
}

// The map's coordinates (tenths from 0 to 9999.9, some 30,000 of them at
// the database's limits) take a short path written here, inline; any other
// number writeAnyFixed.
inline char* writeFixed(char* out, double value, int decimals) {
  const double scaled = value * 10;
  if (decimals != 1 || !(scaled >= 0 && scaled < 99999.5)) return writeAnyFixed(out, value, decimals);
  const auto units = static_cast<std::uint32_t>(roundedUnits(scaled));
  // The last two digits are the one before the point and the one after.
  const std::uint32_t high = units / 100;
  const char* low = kDigitPairs + 2 * (units - 100 * high);
  if (high >= 100) {
    *out++ = static_cast<char>('0' + high / 100);
    std::memcpy(out, kDigitPairs + 2 * (high % 100), 2);
    out += 2;
  } else if (high >= 10) {
    std::memcpy(out, kDigitPairs + 2 * high, 2);
    out += 2;
  } else if (high > 0) {
    *out++ = static_cast<char>('0' + high);
  }
  out[0] = low[0];
  out[1] = '.';
  out[2] = low[1];
  return out + 3;
}
