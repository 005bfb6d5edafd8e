// The entry of zelvanor: start-up, data directory and run modes.
//
// runZelvanor creates what the program works on (settings, messages, the
// station database, the output, the conversation), finds the data
// directory and the start-up language, stays resident beside the host when
// started without arguments, else answers the command line. It gives the
// exit code for main: that of the path taken (0 for the started process
// once a child serves the host).
#pragma once

int runZelvanor(int argc, char** argv);
