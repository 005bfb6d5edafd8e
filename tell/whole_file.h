// Whole files read as bytes, for the tell tools' files that are rewritten
// through a scratch file (list.zub, a waiting harkmail.imp), so that every
// byte of the old file can reach the new one.
//
// readWholeFile returns false when the file cannot be opened; a read error
// on the open file is fatal (see common/files.h). fileExists is true for
// anything reachable by that name (a directory too), as DOS would refuse to
// create it.
#pragma once

#include <string>
#include <string_view>

bool readWholeFile(std::string_view dosName, std::string& bytes);
bool fileExists(std::string_view dosName);
