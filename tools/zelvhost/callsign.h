// Callsigns that come from outside (arguments, the login line).
//
// A callsign is letters and digits with at most one "-" before an SSID of
// 0 to 15, 1 to 9 characters in all. Blanks around it are dropped and it
// is given in capitals; a control character in it is refused as such (the
// reason never shows the text). checkCallsign gives the callsign, or the reason it
// is refused in a few words a user understands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CheckedCallsign {
  std::optional<std::string> callsign;
  std::string refusal;  // when there is no callsign
};

CheckedCallsign checkCallsign(std::string_view text);
std::optional<std::string> checkedCallsign(std::string_view text);
