// One run of tallymox: settings, user database, banner, then the query the
// command line asks for. Returns the exit code of a completed run (0);
// failures of the settings file, the user database and the import script
// end the program themselves with the errno of the failed open.
#pragma once

#include <string>
#include <vector>

int runTallymox(const std::vector<std::string>& parameters);
