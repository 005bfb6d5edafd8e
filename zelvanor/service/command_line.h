// The command-line dispatch of zelvanor: the argument count decides between
// the help text, the single query and the route query, and trailing mailbox
// arguments choose the language. Gives the program's exit code.
//
// splitArguments turns the program's arguments into the blank-separated
// words the service works on (a word that holds a blank becomes two).
#pragma once

#include <string>
#include <vector>

#include "zelvanor/core/session.h"

std::vector<std::string> splitArguments(int argc, char** argv);
int dispatchCommandLine(Session& s);
