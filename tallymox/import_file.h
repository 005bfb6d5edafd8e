// The import script of a query: savepfad (with a separator added), the
// search key and ".IMP". It is created anew and its first line is the
// mailbox's send line.
//
// The mailbox carries out any script it finds, so the script never stands
// half-written under its name: it is written under a scratch name beside it
// (the same name with ".$TM" in place of ".IMP", a name no other program of
// the suite uses) and finishImportFile puts it in place (ScriptFile: forced
// to disk, renamed, its directory forced) after its last line;
// dropImportFile erases the scratch file when the query ends without a
// whole script (a key press stopped the scan, a read of users.zub failed). A script of that
// name from an earlier run stays as it was until a whole new one replaces it.
//
// Every failure gives its errno as the run's exit code, after the tone and
// a line of its own on the console: "error: savedirectory not found."
// when the directory of savepfad does not exist (its path and the reason go
// to standard error as well), otherwise a line that names the file, the
// step and the system's reason ("error: script out/DL1ABC.$TM cannot be
// written: No space left on device"). A search key that would make the name
// a path or hold control characters (a "/" or "\", a byte below 0x20) counts
// as a missing directory (ENOENT), so that no script is written outside
// savepfad.
#pragma once

#include <string>
#include <string_view>

#include "tallymox/tally_state.h"

// The DOS name of the script; empty when the key cannot name a file.
std::string importFileName(std::string_view savepfad, std::string_view searchKey);

// Creates the scratch file as state.importFile and writes the send line: to
// `savename` with `lifetime` for the MyBBS query ("b"), to `sysop` with
// lifetime 1 otherwise; `title` ends the line.
// 0, or the exit code after the console's line (see above).
int openImportFile(TallyState& state, std::string_view title);

// The last two lines of every script: "NNNN" and "impdel <key>.imp".
void writeScriptEnd(TallyState& state);

// The script is whole: on disk and under its name. 0, or the exit code
// after the console's line.
int finishImportFile(TallyState& state);
// The script is not whole: the scratch file goes, nothing is renamed.
void dropImportFile(TallyState& state);
