// Putting a value into the bracketed placeholder of a message: the text
// before the first "[", the value, the text after the first "]" (cut at 255).
// A message without "[" gets the value in front, followed by the text after
// its first "]" (the whole message when it has none); a "[" without "]"
// gives the text before "[" and the value. Pure; cannot fail.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"

Text255 fillNumber(std::string_view message, std::int32_t number);
Text255 fillText(std::string_view message, std::string_view value);
// fillText appended to `out` (cut where `out` is full), without a temporary.
void appendFilled(Text255& out, std::string_view message, std::string_view value);
