// The command-line dispatch of zelvanor: the argument count decides between
// the help text, the single query and the route query, and trailing mailbox
// arguments choose the language. Gives the program's exit code.
//
// splitArguments turns the program's arguments into the blank-separated
// words the service works on (a word that holds a blank becomes two).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zelvanor/core/session.h"

std::vector<std::string> splitArguments(int argc, char** argv);
int dispatchCommandLine(Session& s);
// With n >= 3 arguments: arguments n-1 and n are the mailbox's own when
// argument n-2 is shorter than two characters, and the callsign among them
// chooses the language. False when no language file exists.
bool applyTrailingLanguage(Session& s, std::size_t n);
