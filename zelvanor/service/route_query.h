// The command-line route query over zelvanor.arguments: start,
// destination (or a callsign prefix: up to ten routes), exclusion entries
// and Zelvanor.N_V, and a final "C" for the connect script. It ends the
// program with exit code 0.
#pragma once

[[noreturn]] void runRouteQuery();
