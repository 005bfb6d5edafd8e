// A text of the user database as tallymox writes it, on the console and in
// an import script: control characters (0x01 to 0x1F, 0x7F) become "?", so
// that a stored value can neither break a script line into mailbox commands
// nor send control sequences to the terminal. Other bytes stay. Pure.
#pragma once

#include <string>
#include <string_view>

std::string shownText(std::string_view text);
// True when the text holds a control character.
bool hasControlCharacter(std::string_view text);
