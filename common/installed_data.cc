/*
 * Hands out the compile-time directory path as a view that never dangles.
 */
#include "common/installed_data.h"

#ifndef SUITE_DATA_DIR
#define SUITE_DATA_DIR "/usr/local/var/lib/zelvanor/"
#endif

std::string_view installedDataDirectory() { return SUITE_DATA_DIR; }
