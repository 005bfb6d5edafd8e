// The resident menu dialogue: the two handlers the host calls.
//
// handleConnect starts a conversation (language by the partner's callsign,
// database loaded, main menu prompt); handleInputLine runs up to six
// commands of one user line through the menu state machine. Both set
// zelvanor.dialogue.endDialogueFlag.
#pragma once

#include <string_view>

void handleConnect();
void handleInputLine(std::string_view line);
