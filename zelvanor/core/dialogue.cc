// Placeholder until the dialogue is built.
#include "zelvanor/core/dialogue.h"

void handleConnect() {}
void handleInputLine(std::string_view) {}
