// DOS file names on Linux.
//
// The programs form names the DOS way ("C:\DATA\" + "Zelvanor.STN", both
// separators, any case). `hostPath` turns such a name into the path to hand
// to the OS: every "\" becomes "/", and each component is resolved against
// the directory entries that exist, an exact match first (one stat for the
// whole path in the common case), otherwise the entry that matches ignoring
// ASCII case (the lowest such name, so every run picks the same one). A
// component with no match keeps its spelling, which is the name a created
// file gets. The other helpers build on hostPath and report failures as
// values; none of them ends the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string hostPath(std::string_view dosName);
// hostPath for a name already known to be missing as written: it goes
// straight to the directory entries (no lookup of the whole name).
std::string spellingFromEntries(std::string_view dosName);

// Appends "/" to a non-empty directory prefix unless it ends in "/" or "\".
std::string directoryPrefix(std::string_view directory);

// A regular file (not a directory, device or dangling link).
bool isNormalFile(std::string_view dosName);
// Why a name is not a normal file, for a message: 0 when it is one, else
// the errno that says why (ENOENT, EACCES for a directory on the way that
// cannot be searched, EISDIR), or kNotRegularFile for a device or a pipe.
// fileErrorText gives the system's text for it ("Permission denied").
inline constexpr int kNotRegularFile = -1;
int normalFileError(std::string_view dosName);
std::string fileErrorText(int error);

// Modification time at DOS resolution: whole seconds rounded down to an even
// second. Empty when the name is not a normal file.
std::optional<std::int64_t> fileTimeStamp(std::string_view dosName);

// Regular files matching a DOS pattern ("dir\Zelvanor.??"); "?" matches one
// character or, at the end of a name part, nothing; "*" the rest of a part.
// A "??" extension needs one or two characters. Returns the bare names,
// sorted by their upper-cased form.
std::vector<std::string> findFiles(std::string_view dosPattern);
bool matchesDosPattern(std::string_view name, std::string_view pattern);

// 0 or the errno value.
int eraseFile(std::string_view dosName);
// Renames in one step, replacing `to` when it exists. 0 or the errno value.
int renameFile(std::string_view from, std::string_view to);
