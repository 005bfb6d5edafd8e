// The directory of the tell board "T", found through bulletin.zub.
//
// bulletin.zub names one board per line (upper-cased before it is read): a
// line that does not begin with a blank is a main board, a line that begins
// with one blank is a board below the last main board. The first word is the
// board's name. The board "T" lies in infoPath + main board + "/", and when
// that main board is not T itself, in a "T/" below it. An empty line is a
// main-board line with an empty name, so a lower board T after it, like one
// before any main board, lies in infoPath + "T/".
// findBoardDirectory reads the file up to the tell board's line; a failure is
// the line the program writes before it ends, a failed read (`readError`,
// no line) the errno the program ends with.
#pragma once

#include <string>
#include <string_view>

#include "tell/mailbox_settings.h"

// True for a main-board or lower-board line that names the board T.
bool isTellBoardLine(std::string_view upcasedLine);
// The first word of a main-board line (the whole line when it has no blank).
std::string boardName(std::string_view mainBoardLine);
// boardDirectory for the tell board below `mainBoard` ("" when there is none).
std::string boardDirectoryOf(std::string_view infoPath, std::string_view mainBoard);

FailureLine findBoardDirectory(std::string_view infoPath, std::string& boardDirectory, int& readError);
