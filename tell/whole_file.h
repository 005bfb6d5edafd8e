// Whole files read as bytes, for a waiting harkmail.imp that is rewritten
// through a scratch file, so that every byte of the old file can reach the
// new one (list.zub is read line by line, see tell/list_lines.h).
//
// readWholeFile gives the errno when the file cannot be opened, or when a
// read of the open file fails (then `bytes` holds what was read before);
// both 0 when the whole file was read. fileExists is true for
// anything reachable by that name (a directory too), as DOS would refuse to
// create it.
#pragma once

#include <string>
#include <string_view>

struct WholeFileRead {
  int openError = 0;
  int readError = 0;
};
// `own`: only a regular file of the running account (InputFile::openOwn).
WholeFileRead readWholeFile(std::string_view dosName, std::string& bytes, bool own = false);
bool fileExists(std::string_view dosName);
