// Diagnostics of zelvhost: to the --log file when given, else to syslog
// when standard error belongs to someone else (standard input and output
// mode, where a node program leaves it unconnected), else to standard error.
// A log that cannot be opened falls back to syslog. Never fails.
#pragma once

#include <string_view>

void openHostLog(const char* logFile, bool toSyslog);
void hostLog(std::string_view line);
// A descriptor for the plug-in's standard error: the log file, or -1
// (the caller then gives /dev/null or keeps its own standard error).
int hostLogDescriptor();
