// The bytes of one source file, read within the limits.
//
// Only a regular file is read: a directory, a FIFO, a device or a socket
// is refused before it is opened, so that nothing can block or run on for
// ever. A source may hold at most kMaxSourceBytes, room for the most the
// tables can take (5000 lines of 255 characters with CR LF are 1285000
// bytes) with blank and comment lines besides; a longer file is refused by
// its size before it is read, and reading stops there should it grow
// meanwhile. Every failure (missing, unreadable, too long, a read error) is
// reported as "FILE: reason" and gives no result.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tools/zelvcomp/diagnostics.h"

inline constexpr std::size_t kMaxSourceBytes = 2097152;

std::optional<std::string> readSourceFile(const std::string& fileName, Diagnostics& diagnostics);
