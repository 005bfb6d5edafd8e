// Callsigns that come from outside (arguments, the first input line).
//
// A callsign is letters and digits with at most one "-" before an SSID,
// 1 to 9 characters, neither beginning nor ending with "-". checkedCallsign
// gives it in capitals, or nothing when it does not have that form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> checkedCallsign(std::string_view text);
