// The two answers of tallymox that need no search: the number of records
// in users.zub (a "*" every 1000 records; a key press does not stop it) and
// the syntax help. Both write to the console only.
#pragma once

#include "tallymox/tally_state.h"

// 0, or the errno of a failed read of users.zub.
int runEntryCount(TallyState& state);
void showSyntax();
