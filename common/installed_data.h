// The data directory the build was configured with (the CMake cache
// variable SUITE_DATA_DIR: /var/lib/zelvanor for the package, else
// PREFIX/var/lib/zelvanor). zelvanor looks there last, so an installed
// program answers with nothing set. Always ends in "/"; costs nothing.
#pragma once

#include <string_view>

std::string_view installedDataDirectory();
