// Reading one input of zelvlive whole: a live table, the heard list, a
// saved listing or the station database.
//
// readSourceFile takes a host path and tells apart a file that does not
// exist (nothing by that name, or a directory on the way missing), which a
// caller may leave out, from one that exists but cannot be read (no
// permission, a directory, a device or pipe, a read error, more than
// kSourceLimit bytes), which comes with the system's reason. The file is
// read through the Env until a read gives nothing: the kernel's tables
// report a size of 0. Costs one open and a read per 64 KiB.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint64_t kSourceLimit = 16u << 20;

enum class SourceState { read, missing, failed };

struct SourceFile {
  SourceState state = SourceState::missing;
  std::string bytes;   // state read: the whole file
  std::string reason;  // state failed: why, for example "Permission denied"
};

SourceFile readSourceFile(const std::string& path);
