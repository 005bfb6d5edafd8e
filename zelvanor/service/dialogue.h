// The resident menu dialogue: the two handlers the host calls.
//
// handleConnect starts a conversation (language by the partner's callsign,
// database loaded, main menu prompt); handleInputLine runs up to six
// commands of one user line through the menu state machine. Both set the
// conversation's endDialogueFlag, and give 0, or the error number that ends
// the conversation (ENOENT: no language file left), which the resident
// entry tells the user. Each handler call is one query of the language
// file: an edited file takes effect with the next call.
#pragma once

#include <string_view>

#include "zelvanor/core/session.h"

int handleConnect(Session& s);
int handleInputLine(Session& s, std::string_view line);
