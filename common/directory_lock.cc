/*
 * Holds a directory lock as one descriptor, -1 meaning none: take gets it from env(), and closing
 * it in release gives the lock up.
 */
#include "common/directory_lock.h"

#include <utility>

#include "common/dos_path.h"
#include "common/env.h"

std::string directoryOfPrefix(std::string_view directory) {
  if (directory.empty()) return ".";
  std::string_view trimmed = directory;
  while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.remove_suffix(1);
  if (trimmed.empty()) return "/";
  return hostPath(trimmed);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DirectoryLock::~DirectoryLock() { release(); }

int DirectoryLock::take(std::string_view directory, Kind kind, bool wait) {
  // The old lock goes first, so a failed take leaves none held.
  release();
  int fd = env().lockDirectory(directoryOfPrefix(directory), kind == Kind::exclusive, wait);
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

void DirectoryLock::release() {
  // fd_ is already -1 when close runs, so releasing again does nothing.
  if (fd_ >= 0) env().close(std::exchange(fd_, -1));
}
