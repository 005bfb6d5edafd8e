// The entry of zelvanor: start-up, data directory and run modes.
//
// runZelvanor never returns normally: it ends the program with the exit
// code of the path taken, or stays resident beside the host.
// findDataDirectory sets dataDirectory, stnFileName and lnkFileName from
// ZELVDATA, SPDIR, the program's directory or the current directory, or
// ends the program with exit code 1 (no Zelvanor.STN) or 2 (no Zelvanor.LNK
// beside a Zelvanor.STN found only in the current directory).
#pragma once

[[noreturn]] void runZelvanor(int argc, char** argv);
void findDataDirectory();
