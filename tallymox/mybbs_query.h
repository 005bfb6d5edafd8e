// The MyBBS query: how many users have a given mailbox as their home
// mailbox, optionally with their calls on the console ("p") and in an
// import script ("f"), the script's list sorted ("s").
//
// The whole database is read once; a key press on the console stops the
// scan ("terminated..."); an interrupted scan writes no count and leaves no
// script (not even its beginning). Calls are listed 11 to a line, 4- and
// 5-character calls padded with blanks to 6; a script line of calls that
// would read as the end mark "NNNN" gets a ">" in front. The sorted list
// keeps every matching call (the table grows as needed).
#pragma once

#include <string>
#include <vector>

#include "tallymox/tally_state.h"

// A call as listed: 4 or 5 characters padded with blanks to 6.
std::string listedCall(std::string_view call);

// Ascending by character code, a text before every longer text that begins
// with it, equal entries in their order.
void sortCallList(std::vector<std::string>& callList);

// 0, or the errno of a failed read or script (see import_file.h).
int runMyBbsQuery(TallyState& state);
