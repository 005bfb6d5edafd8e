// Putting a new version of a file in place, so that it survives a power cut.
//
// The bytes go into a scratch file, which is forced to disk and renamed
// over the file in one step; then the directory is forced to disk, so that
// the rename itself is kept. A crash at any moment leaves the old or the
// new file, never a part of one. Every failure comes back as a text that
// names the file and the system's reason; until the rename the scratch
// file is removed and the old file stays as it was. Costs one write of the
// bytes and two forced writes.
#pragma once

#include <optional>
#include <string>

struct ReplaceFailure {
  std::string file;    // the file that failed: the scratch file, the file or its directory
  std::string reason;  // what failed, the system's reason, and what that left
};

// Nothing on success.
std::optional<ReplaceFailure> replaceFileDurably(const std::string& bytes, const std::string& fileName,
                               const std::string& scratchName);
