// One run of zelvmap: open the data directory through zelvanor's engine,
// lay out the map and write the chosen document to standard output. Gives
// the exit code: 0 after the document, 1 when the data directory or its
// database, or the base layer, cannot be used, 2 when the live document
// cannot be read or is not one (the reason on standard error, nothing on
// standard output).
#pragma once

#include "tools/zelvmap/map_options.h"

int runZelvmap(const MapOptions& options);
