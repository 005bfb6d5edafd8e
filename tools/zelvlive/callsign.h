// Callsigns as the live tables and the station database spell them, in one
// normal form so that they can be compared.
//
// The normal form: a base of 1 to 6 letters and digits in upper case, then
// "-" and the SSID 1 to 15 when the SSID is not 0. normalCallsign takes the
// text form ("db0abc-0", "DB0ABC-15"); shiftedCallsign the 7 bytes of an
// AX.25 address (each character shifted left by one bit, blank-padded, the
// SSID in bits 1 to 4 of the seventh byte). Anything else is corrupt: both
// give nothing then, and shownBytes / shownText give the corrupt value in a
// form that is safe to print. Pure; cannot fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kShiftedCallsignSize = 7;

std::optional<std::string> normalCallsign(std::string_view text);
std::optional<std::string> shiftedCallsign(const unsigned char* bytes);

// The bytes in hexadecimal, separated by blanks ("88 84 60").
std::string shownBytes(const unsigned char* bytes, std::size_t count);
// The text with every control character and every byte above 0x7E as "?",
// at most 40 characters (longer ones end in "...").
std::string shownText(std::string_view text);
