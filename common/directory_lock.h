// The lock of a data directory that keeps the files of one station set
// together: Zelvanor.STN, Zelvanor.LNK and Zelvanor.FST.
//
// zelvcomp --into puts a new set in place under the exclusive lock (three
// renames and the directory forced to disk, a few milliseconds); a reader
// takes it shared before it looks at the first of the three and keeps it
// until it has read the last, so it sees the old set or the new one, never
// a part of each. The lock is a flock on the directory itself: it needs
// only read access, leaves no file behind and ends with the process that
// holds it. A directory that cannot be opened or locked (no read access, a
// file system without flock) gives its error; a reader then goes on
// without the lock, as before there was one.
#pragma once

#include <string>
#include <string_view>

class DirectoryLock {
 public:
  enum class Kind { shared, exclusive };

  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  ~DirectoryLock();

  // Locks the directory of the DOS directory prefix `directory` ("" is the
  // current one), giving up a lock held before. Waits while another holds
  // it when `wait`, else gives EWOULDBLOCK. 0 or the errno.
  int take(std::string_view directory, Kind kind, bool wait);
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

// The host path of the directory that a DOS directory prefix names: "" is
// ".", trailing separators go ("/" stays).
std::string directoryOfPrefix(std::string_view directory);
