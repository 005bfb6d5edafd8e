// The log of zelvhost: one line per event, "TIME zelvhost[PID]: TEXT" with
// TIME in ISO 8601 (local time and its offset from UTC).
//
// The lines go to the --log file when given, else to syslog when standard
// error belongs to someone else (standard input and output mode, where a
// node program leaves it unconnected), else to standard error.
// openHostLog gives the reason when the log file cannot be opened (nothing
// is logged anywhere else then); reopenHostLog opens the file anew by its
// name (after a rotation), keeping the old one when that fails. hostLog
// never fails. hostFatal reports a start-up error where the sysop sees it:
// standard error, or the log (or syslog) under standard input and output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> openHostLog(const std::optional<std::string>& logFile, bool toSyslog);
void reopenHostLog();
void hostLog(std::string_view line);
void hostFatal(std::string_view line, bool stdioMode);
// The ISO 8601 form of a time (seconds since 1970).
std::string isoTime(long seconds);
