// The personal query: the stored data of one user, found by call.
//
// Scans users.zub for the first record whose call equals the search key
// byte by byte, with a "*" every 1000 records; a key press on the console
// stops the scan ("terminated..."). The record found is shown as 25 report
// lines and, with the "f" switch, posted to the sysop by an import script.
// The password's text never appears: its line only tells whether one is set.
#pragma once

#include <string>
#include <vector>

#include "tallymox/tally_state.h"
#include "tallymox/user_database.h"

// The 25 report lines of a user, labels 16 characters wide.
std::vector<std::string> reportLines(const UserRecord& user);

// 0, or the errno of a failed read or script (see import_file.h).
int runPersonalQuery(TallyState& state);
