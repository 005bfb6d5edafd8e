// The three menus of the dialogue, and the sending steps its files share.
//
// runMenuCommand acts on one command in a menu state (only the first
// character of `line` counts). It may change zelvanor.dialogue and may
// empty `line` to drop the rest of it. All text is cut at 255 characters.
#pragma once

#include <string_view>

#include "common/short_string.h"

inline constexpr char kCR = '\r';

void runMenuCommand(Text255& line);

// CR, msg n: the usual head of a prompt or a notice.
Text255 crMessage(int n);
// Sends the text at once (mode 0), cut at 255 characters.
void sendNow(std::string_view text);
// Sends CR, msg n, CR at once and empties the ReplyBuffer.
void sendNotice(int n);
