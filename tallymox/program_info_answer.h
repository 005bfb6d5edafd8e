// tallymox --help and tallymox --version: the usage or the version line on
// standard output, before any file is read. Every other command line keeps
// the answer it has (the syntax help among them).
#pragma once

// True when the command line asked for one of them and it was written.
bool answerProgramInfo(int argc, const char* const* argv);
