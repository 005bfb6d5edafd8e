// zelvhost from its command line to its exit code: --help and --version,
// the settings, the start-up checks, then the mode that serves the users.
//
// A wrong command line is exit code 2 (with a hint to --help); a bad
// settings file, a refused listen address, a log that cannot be opened, a
// data directory without a station database, and a listener that cannot
// be opened are reported with the path or address and the reason, exit
// code 1.
#pragma once

int runHost(int argc, char** argv);
