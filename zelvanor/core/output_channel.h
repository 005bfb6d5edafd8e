// The output channel: zelvanor.replyBuffer delivered by flushReply, and the
// help texts.
//
// flushReply writes the buffer to standard output in command-line mode (a CR
// ends a line, written as CR LF; text after the last CR stays an open line)
// or hands it to the host in one call in resident mode (nothing for an
// empty buffer), then empties it. The buffer holds 255 characters; what is
// appended beyond is cut.
//
// showHelp: in command-line mode messages 66..76 as lines and an empty line,
// for any state; in resident mode the help of the main, information or route menu
// composed in the buffer and flushed (the route menu in three sends), nothing for
// any other state.
//
// writeCauseLine: one line "zelvanor: " + cause on standard error, for the
// sysop, beside the answer (which it does not change); in either mode.
// Writing it never fails the program.
#pragma once

#include <string_view>

#include "zelvanor/core/globals.h"

void flushReply();
void showHelp(DialogueState state);
void writeCauseLine(std::string_view cause);
