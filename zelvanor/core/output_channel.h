// The output channel: flushReply, the help texts and the sysop's cause
// lines.
//
// flushReply(session) delivers the replyBuffer through the session's output
// and empties it. The buffer holds 255 characters; what is appended beyond
// is cut.
//
// showHelp: in command-line mode messages 66..76 as lines and an empty line,
// for any state; in resident mode the help of the main, information or route
// menu composed in the buffer and flushed (the route menu in three sends),
// nothing for any other state.
//
// writeCauseLine: one line "zelvanor: " + cause on standard error, for the
// sysop, beside the answer (which it does not change); in either mode.
// Writing it never fails the program.
#pragma once

#include <string_view>

#include "zelvanor/core/conversation.h"
#include "zelvanor/core/output.h"
#include "zelvanor/core/session.h"

void flushReply(Session& session);
void showHelp(Session& session, DialogueState state);
void writeCauseLine(std::string_view cause);
