// The console of tallymox: the PC screen and keyboard of the mailbox's
// machine, mapped onto the terminal.
//
// Output goes to standard output through common/standard_output.h, so a
// write error ends the program with its errno. When standard output is a
// terminal, clear screen and cursor placement are ANSI sequences, the tone
// is BEL, code page 437 shows as UTF-8 when the locale (LC_ALL, LC_CTYPE,
// LANG) is UTF-8, and output is flushed after every call; otherwise the
// sequences and the tone are left out and the bytes pass unchanged.
// Line ends are CR LF.
//
// Key test: watchKeys puts a terminal on standard input into non-canonical
// mode without echo, so that one key counts; keyPending then tells whether a
// byte can be read without waiting, and leaves it unread. The terminal is
// restored by restoreTerminal, at exit (normal or error) and on SIGINT,
// SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (output into a closed pipe). Without a terminal on standard input no key
// is ever pending.
//
// reportFileError gives the cause of a failed open, for the sysop: one line
// on standard error, "tallymox: PATH: reason", besides the console's own
// text and exit code. A directory that was opened as a file shows as "Is a
// directory" (the file layer reports it as access denied, as DOS does).
// When standard error is a terminal and the console's line is not
// finished, the line starts on a new one. Writing to standard error never
// fails the program.
#pragma once

#include <string_view>

namespace console {

void write(std::string_view text);
void newLine();
void writeLine(std::string_view text);
// Writes the text on a line of its own: a line end first when the cursor
// is not at the start of a line.
void writeOwnLine(std::string_view text);

// True while nothing stands on the console's current line.
bool atLineStart();

void clearScreen();
// Column and row count from 1, as on the PC screen.
void placeCursor(int column, int row);
// The error tone (600 Hz for 200 ms on the PC).
void tone();

void watchKeys();
bool keyPending();
void restoreTerminal();

}  // namespace console

void reportFileError(std::string_view path, int error);
