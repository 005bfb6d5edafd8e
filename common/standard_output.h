// Standard output as the programs use it: binary, buffered, CR LF written
// exactly as the program writes it.
//
// A write error ends the program at once with the errno as exit code
// (through fatalIoError). Output is buffered up to 64 KiB and flushed by
// flushStandardOutput, exitProgram, or when the buffer fills.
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
// Flushes the buffer; 0 or the errno of the failed write (the buffer is
// dropped then, so a second flush does not retry it).
int flushStandardOutput();
// After a write error the buffer is dropped so that exiting does not fail twice.
void discardStandardOutputOnError();
