#include "tools/zelvlive/callsign.h"

#include <cstdio>

namespace {

constexpr std::size_t kBaseCapacity = 6;

bool isLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string withSsid(std::string base, int ssid) {
  if (ssid != 0) base += "-" + std::to_string(ssid);
  return base;
}

}  // namespace

std::optional<std::string> normalCallsign(std::string_view text) {
  std::size_t dash = text.find('-');
  std::string_view base = text.substr(0, dash);
  if (base.empty() || base.size() > kBaseCapacity) return std::nullopt;
  std::string out;
  for (char c : base) {
    if (!isLetterOrDigit(c)) return std::nullopt;
    out += capital(c);
  }
  int ssid = 0;
  if (dash != std::string_view::npos) {
    std::string_view digits = text.substr(dash + 1);
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      ssid = ssid * 10 + (c - '0');
    }
    if (ssid > 15) return std::nullopt;
  }
  return withSsid(std::move(out), ssid);
}

std::optional<std::string> shiftedCallsign(const unsigned char* bytes) {
  std::string base;
  bool ended = false;  // a blank ends the base; only blanks may follow it
  for (std::size_t i = 0; i < kBaseCapacity; ++i) {
    if ((bytes[i] & 1) != 0) return std::nullopt;
    char c = static_cast<char>(bytes[i] >> 1);
    if (c == ' ') {
      ended = true;
      continue;
    }
    if (ended || !isLetterOrDigit(c)) return std::nullopt;
    base += capital(c);
  }
  if (base.empty()) return std::nullopt;
  return withSsid(std::move(base), (bytes[6] >> 1) & 0x0F);
}

std::string shownBytes(const unsigned char* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    if (i > 0) out += ' ';
    out += hex;
  }
  return out;
}

std::string shownText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    out += byte < 0x20 || byte > 0x7E ? '?' : text[i];
  }
  if (text.size() > kShown) out += "...";
  return out;
}
