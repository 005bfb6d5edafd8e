// The entry of zelvanor: start-up, data directory and run modes.
//
// runZelvanor creates what the program works on (settings, messages, the
// station database, the output, the conversation), finds the data
// directory and the start-up language, stays resident beside the host when
// started without arguments, else answers the command line. It gives the
// exit code for main: that of the path taken (0 for the started process
// once a child serves the host).
// findDataDirectory sets the settings' data directory and file names from
// ZELVDATA, SPDIR, the program's directory, the current directory or, last,
// the installed data directory, and gives 0; or writes the fixed text and a
// line on standard error with the path and the system's reason and gives 1
// (no Zelvanor.STN) or 2 (no Zelvanor.LNK beside a Zelvanor.STN found only
// in the current directory).
#pragma once

#include <string_view>

#include "common/installed_data.h"

class Output;
struct Settings;

int runZelvanor(int argc, char** argv);
int findDataDirectory(Settings& settings, Output& output,
                      std::string_view installedDirectory = installedDataDirectory());
