// Exclusion entries, the exclusion file and the least-cost route search
// over the link table, all on zelvanor.route.
#pragma once

#include <string_view>

// Parses one entry into `slot` (1..50); true when the slot is void.
bool parseRouteEntry(std::string_view entry, int slot);
// Parses into slot routeEntryCount + 1 and keeps the entry when it is not
// void. Does nothing when all 50 slots are in use.
void appendRouteEntry(std::string_view entry);
// Appends every line of Zelvanor.N_V; a missing file changes nothing.
void readExclusionFile();
void searchRoute();
