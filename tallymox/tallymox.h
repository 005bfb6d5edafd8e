// One run of tallymox: settings, user database, banner, then the query the
// command line asks for. Returns the exit code: 0, or the errno of the
// failure that ended the run (the settings file, the user database, the
// import script), after its line; nothing below ends the program.
#pragma once

#include <string>
#include <vector>

int runTallymox(const std::vector<std::string>& parameters);
