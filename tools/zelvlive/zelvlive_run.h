// One run of zelvlive: find the data directory as zelvanor does (DIR, else
// ZELVDATA or SPDIR when it holds Zelvanor.STN, else the current directory
// when it does, else the installed data directory when it does), read the
// database and every live source, check, and write the report to standard
// output.
//
// A source that does not exist is named once on standard error and left
// out; an input that exists but cannot be read (the database included), a
// database without the own station or without a Zelvanor.FST ends the run
// with exit code 2 and one line on standard error naming it and the reason,
// before anything is written to standard output. Otherwise the exit code is
// 0 when nothing is reported and 1 when something is. A database older than
// its sources is used, with a note (zelvanor refuses it until it is
// compiled again).
#pragma once

#include "tools/zelvlive/live_options.h"

int runZelvlive(const LiveOptions& options);
