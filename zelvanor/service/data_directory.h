// Where zelvanor's data lies.
//
// findDataDirectory sets the settings' data directory and file names from
// ZELVDATA, SPDIR, the program's directory, the current directory or, last,
// the installed data directory, and gives 0; or writes the fixed text and a
// line on standard error with the path and the system's reason and gives 1
// (no Zelvanor.STN) or 2 (no Zelvanor.LNK beside a Zelvanor.STN found only
// in the current directory). A few status calls, one per place tried; the
// installed data directory (by default installedDataDirectory()) is asked
// for only when no other place holds the station file.
#pragma once

#include <optional>
#include <string_view>

#include "common/installed_data.h"

class Output;
struct Settings;

int findDataDirectory(Settings& settings, Output& output,
                      std::optional<std::string_view> installedDirectory = std::nullopt);
