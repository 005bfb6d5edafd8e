// Standard output as the programs use it: binary, buffered, CR LF written
// exactly as the program writes it.
//
// Output is buffered up to 64 KiB and flushed by flushStandardOutput,
// exitProgram, or when the buffer fills. A write error is recorded, not
// acted on here: from then on output is dropped, flushStandardOutput gives
// the error every time it is asked, and exitProgram ends with it as exit
// code (28 for a full disk). A caller that must stop at once asks
// standardOutputError and returns the error to main.
//
// exitProgram ends a program: only a program's main calls it, with the code
// its run returned. It flushes standard output first; when that flush fails
// the exit code is the flush's errno instead (a full disk shows as 28).
//
// showCodePage437OnTerminal: from then on, when standard output is a
// terminal whose locale is UTF-8, the code page 437 text written is shown
// as UTF-8; output to a file or pipe stays byte for byte.
#pragma once

#include <string_view>

void showCodePage437OnTerminal();
void writeStandardOutput(std::string_view text);
// Writes the text followed by CR LF.
void writeStandardOutputLine(std::string_view text);
// Flushes the buffer; 0 or the errno of the failed write, now or earlier
// (the buffer is dropped then, so a second flush does not retry it).
int flushStandardOutput();
// The errno of the first failed write, 0 while none has failed.
int standardOutputError();

[[noreturn]] void exitProgram(int code);
