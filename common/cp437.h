// Code page 437 shown as Unicode: the bytes 0x80 to 0xFF become the UTF-8
// form of their characters; all other bytes pass unchanged. Pure; cannot fail.
#pragma once

#include <string>
#include <string_view>

std::string cp437ToUtf8(std::string_view text);
