// The entry of zelvanor: start-up, data directory, run modes and the
// command-line dispatch.
//
// runZelvanor never returns normally: it ends the program with the exit
// code of the path taken, or stays resident beside the host.
#pragma once

#include <string>

[[noreturn]] void runZelvanor(int argc, char** argv);
void findDataDirectory();
[[noreturn]] void runSingleQuery();
// The banner line: program name, version and build date.
std::string bannerLine();
