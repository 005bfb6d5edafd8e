// The steps of the menu dialogue, shared by its files.
//
// runMenuCommand acts on one command in the menu states 0 to 2 (only the
// first character of `line` counts); runAnswer on one answer in the states
// 3 and above. Both may change zelvanor.dialogue and may empty `line` to
// drop the rest of it. All text is cut at 255 characters.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"

namespace dialogue {
inline constexpr std::uint8_t mainMenu = 0, infoMenu = 1, routeMenu = 2, languageAnswer = 3;
inline constexpr std::uint8_t callsignAnswer = 11, frequencyAnswer = 12, locatorAnswer = 13, prefixAnswer = 14;
inline constexpr std::uint8_t routeStartAnswer = 21, routeDestinationAnswer = 22, exclusionAnswer = 23;
}  // namespace dialogue

inline constexpr char kCR = '\r';

void runMenuCommand(Text255& line);
void runAnswer(Text255& line);

// CR, msg n: the usual head of a prompt or a notice.
Text255 crMessage(int n);
// Sends the text at once (mode 0), cut at 255 characters.
void sendNow(std::string_view text);
// Sends CR, msg n, CR at once and empties the ReplyBuffer.
void sendNotice(int n);
