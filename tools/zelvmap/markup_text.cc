#include "tools/zelvmap/markup_text.h"

#include <charconv>
#include <cmath>

#include "common/cp437.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

namespace {

bool plainText(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"') return false;
  }
  return true;
}

}  // namespace

std::string xmlEscaped(std::string_view utf8) {
  if (plainText(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n':
      case '\t': out += c; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) out += kReplacement;
        else out += c;
    }
  }
  return out;
}

void appendXmlText(std::string& out, std::string_view cp437) {
  if (plainText(cp437)) out += cp437;
  else out += xmlEscaped(cp437ToUtf8(cp437));
}

std::string xmlText(std::string_view cp437) {
  if (plainText(cp437)) return std::string(cp437);
  return xmlEscaped(cp437ToUtf8(cp437));
}

std::string jsonEscaped(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  out.reserve(utf8.size() + 2);
  for (char c : utf8) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string jsonText(std::string_view cp437) { return jsonEscaped(cp437ToUtf8(cp437)); }

void appendFixed(std::string& out, double value, int decimals) {
  static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  decimals = decimals < 0 ? 0 : decimals > 8 ? 8 : decimals;
  const double scaled = value * kPowers[decimals];
  if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) {
    out += '0';
    return;
  }
  // Halves away from zero, in whole units of the last digit.
  std::int64_t units = std::llround(scaled);
  if (units < 0) {
    out += '-';
    units = -units;
  }
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, units).ptr;
  std::size_t count = static_cast<std::size_t>(end - digits);
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (count <= d) {
    out += "0.";
    out.append(d - count, '0');
    out.append(digits, count);
    return;
  }
  out.append(digits, count - d);
  if (d > 0) {
    out += '.';
    out.append(digits + (count - d), d);
  }
}

std::string fixed(double value, int decimals) {
  std::string out;
  appendFixed(out, value, decimals);
  return out;
}

void appendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}
