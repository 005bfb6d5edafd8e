// A text file in memory (zelvanor's language file, and Zelvanor.STN in
// resident mode; harkback.chk): read once, its lines found once, and checked against the file
// before every use with one status call (device, inode, size, modification
// and change time to the nanosecond), so an edited or replaced file takes
// effect with the next use.
//
// refresh(dosName) makes the copy that of the named file: nothing more
// when the status still matches the copy's, else the file is read whole
// (the lines as a TextReader gives them: CR LF or a lone LF, a Ctrl-Z ends
// the file, 255 characters a line). Gives 0, or the error number when the
// file cannot be reached, opened or read (the copy is dropped either way);
// readError() tells a failed read of the opened file (its error number, 0
// when the last refresh read the file or could not open it), which the
// caller passes up as it passes its other read errors. It costs the file's size in
// memory and 8 bytes a line. A file that is not a regular one, or that
// changed within the last 20 ms (a change within the same tick of the file
// system's clock would not move its times), is read anew every time.
// refreshFrom(path, status) is refresh with the status of the host path
// `path` that the caller has just taken, without a status call of its own.
// line(n) gives line n from 1, nothing beyond the last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"

class TextFileCopy {
 public:
  int refresh(std::string_view dosName);
  int refreshFrom(const std::string& path, const FileStatus& status);
  std::optional<std::string_view> line(int n) const;
  // Counts the reads of the file: what is derived from the lines holds
  // while it stays the same.
  std::uint64_t generation() const { return generation_; }
  int readError() const { return readError_; }

 private:
  struct Line {
    std::uint32_t begin;
    std::uint32_t size;
  };
  int read(const std::string& path, const FileStatus& status);
  void findLines();

  std::string path_;  // the host path the copy came from; empty: no copy
  FileStatus status_;
  std::string bytes_;
  std::vector<Line> lines_;
  std::uint64_t generation_ = 0;
  int readError_ = 0;
};
