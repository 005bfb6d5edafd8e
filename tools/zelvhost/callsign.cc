/*
 * Checks a callsign from outside and brings it into capitals. checkCallsign trims blanks, then
 * tests in a fixed order and returns at the first rule broken, so the user gets one reason;
 * checkedCallsign drops that reason and passes on only the result.
 */
#include "tools/zelvhost/callsign.h"

namespace {

CheckedCallsign refused(std::string reason) { return CheckedCallsign{std::nullopt, std::move(reason)}; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CheckedCallsign checkCallsign(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return refused("No callsign given.");
  // Tested before length and letters, so that a control character gets its own reason.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return refused("A callsign has no control characters.");
  if (text.size() > 9) return refused("A callsign has at most 9 characters.");
  std::string callsign;
  std::size_t dash = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    // Only the first "-" is taken here; a second one falls through to the refusal.
    if (c == '-' && dash == std::string_view::npos) dash = i;
    else if (!letter && !digit) return refused("A callsign has only letters, digits and one \"-\" before the SSID.");
    callsign += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (dash == 0) return refused("A callsign begins with a letter or a digit.");
  if (dash != std::string_view::npos) {
    std::string_view ssid = text.substr(dash + 1);
    // One or two digits are required before std::stoi runs, so it cannot throw. "abc-15" gives
    // "ABC-15", while "abc-", "abc-16" and "abc-007" are refused.
    bool number = !ssid.empty() && ssid.size() <= 2;
    for (char c : ssid) number = number && c >= '0' && c <= '9';
    if (!number || std::stoi(std::string(ssid)) > 15) return refused("The SSID after \"-\" is a number from 0 to 15.");
  }
  return CheckedCallsign{callsign, {}};
}

std::optional<std::string> checkedCallsign(std::string_view text) { return checkCallsign(text).callsign; }
