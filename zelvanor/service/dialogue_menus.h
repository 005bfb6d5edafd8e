// The three menus of the dialogue, and the sending steps its files share.
//
// runMenuCommand acts on one command in a menu state (only the first
// character of `line` counts). It may change the conversation's dialogue and may
// empty `line` to drop the rest of it. All text is cut at 255 characters.
#pragma once

#include <string_view>

#include "common/short_string.h"
#include "zelvanor/core/session.h"

inline constexpr char kCR = '\r';

void runMenuCommand(Session& s, Text255& line);

// CR, msg n: the usual head of a prompt or a notice.
Text255 crMessage(Session& s, int n);
// Sends the text at once (mode 0), cut at 255 characters.
void sendNow(Session& s, std::string_view text);
// Sends CR, msg n, CR at once and empties the replyBuffer.
void sendNotice(Session& s, int n);
