// The cause of a failed open, for the sysop: one line on standard error,
// "tallymox: PATH: reason", besides the console's own text and exit code.
//
// A directory that was opened as a file shows as "Is a directory" (the
// file layer reports it as access denied, as DOS does). When standard error
// is a terminal and the console's line is not finished, the line starts on
// a new one. Writing to standard error never fails the program.
#pragma once

#include <string_view>

void reportFileError(std::string_view path, int error);
