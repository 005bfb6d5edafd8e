// Whole files read as bytes, for a waiting harkmail.imp that is rewritten
// through a scratch file, so that every byte of the old file can reach the
// new one (list.zub is read line by line, see tell/list_lines.h).
//
// readWholeFile gives 0, or the errno when the file cannot be opened; a read error
// on the open file is fatal (see common/files.h). fileExists is true for
// anything reachable by that name (a directory too), as DOS would refuse to
// create it.
#pragma once

#include <string>
#include <string_view>

// `own`: only a regular file of the running account (InputFile::openOwn).
int readWholeFile(std::string_view dosName, std::string& bytes, bool own = false);
bool fileExists(std::string_view dosName);
