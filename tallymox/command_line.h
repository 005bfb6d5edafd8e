// The command line of tallymox: which query, and the switches.
//
// A first parameter of 4 to 6 characters asks for a user's data; exactly
// "b" (the mailbox call follows) for the MyBBS count; exactly "c" for the
// entry count; anything else for the syntax help. The switch parameter is
// the third parameter of three, or the second of two (so a mailbox call in
// small letters after "b" can set switches); in it "p", "f" and "s" set
// their switch and every other character is ignored. Pure; cannot fail.
//
// answerProgramInfo answers tallymox --help and tallymox --version: the
// usage or the version line on standard output, before any file is read;
// true when the command line asked for one of them and it was written.
// Every other command line keeps the answer it has (the syntax help among
// them).
#pragma once

#include <string>
#include <vector>

#include "tallymox/tally_state.h"

CommandLine parseCommandLine(const std::vector<std::string>& parameters);
bool answerProgramInfo(int argc, const char* const* argv);
