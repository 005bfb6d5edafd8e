// The output channel: flushReply, the banner, the help texts and the
// sysop's cause lines.
//
// flushReply(session) delivers the replyBuffer through the session's output
// and empties it. The buffer holds 255 characters; what is appended beyond
// is cut.
//
// bannerLine: zelvanor's banner, program name, version and build date. The
// command line prints it before every answer, the dialogue at connect. A
// reproducible build names the date of its sources (SOURCE_DATE_EPOCH), any
// other build the day it was compiled. Pure; cannot fail.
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

#include <string>
#include <string_view>

#include "zelvanor/core/conversation.h"
#include "zelvanor/core/output.h"
#include "zelvanor/core/session.h"

void flushReply(Session& session);
std::string bannerLine();
void showHelp(Session& session, DialogueState state);
void writeCauseLine(std::string_view cause);
