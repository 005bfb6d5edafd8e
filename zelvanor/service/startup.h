// The entry of zelvanor: start-up, data directory and run modes.
//
// runZelvanor never returns normally: it ends the program with the exit
// code of the path taken, or stays resident beside the host.
// findDataDirectory sets dataDirectory, stnFileName and lnkFileName from
// ZELVDATA, SPDIR, the program's directory, the current directory or, last,
// the installed data directory, or ends the program with exit code 1 (no
// Zelvanor.STN) or 2 (no Zelvanor.LNK beside a Zelvanor.STN found only in
// the current directory); either adds a line on standard error with the
// path and the system's reason.
#pragma once

#include <string_view>

#include "common/installed_data.h"

[[noreturn]] void runZelvanor(int argc, char** argv);
void findDataDirectory(std::string_view installedDirectory = installedDataDirectory());
