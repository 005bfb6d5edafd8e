// The output channel: zelvanor.replyBuffer delivered by flushReply, and the
// help texts.
//
// flushReply writes the buffer to standard output in command-line mode (a CR
// ends a line, written as CR LF; text after the last CR stays an open line)
// or hands it to the host in one call in resident mode (nothing for an
// empty buffer), then empties it. Texts beyond 255 characters are cut.
#pragma once

void flushReply();
void showHelp(int state);
