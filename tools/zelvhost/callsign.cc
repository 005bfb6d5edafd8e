#include "tools/zelvhost/callsign.h"

#include <algorithm>

std::optional<std::string> checkedCallsign(std::string_view text) {
  if (text.empty() || text.size() > 9 || text.front() == '-' || text.back() == '-') return std::nullopt;
  if (std::count(text.begin(), text.end(), '-') > 1) return std::nullopt;
  std::string callsign;
  for (char c : text) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-') return std::nullopt;
    callsign += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return callsign;
}
