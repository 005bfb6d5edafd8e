// The one-word query of the command line (argument 1): the options /STAT,
// /? and /L, then a locator, a locator field, a frequency, a callsign or a
// prefix, tried in that order. Gives the exit code: 0 (3 for "/L" with
// exactly four arguments, and when no language file is left).
#pragma once

#include "zelvanor/core/session.h"

int runSingleQuery(Session& s);
