// The command-line route query over the settings' arguments: start,
// destination (or a callsign prefix: up to ten routes), exclusion entries
// and Zelvanor.N_V, and a final "C" for the connect script. Gives the exit
// code, 0.
#pragma once

#include "zelvanor/core/session.h"

int runRouteQuery(Session& s);
