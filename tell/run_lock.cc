#include "tell/run_lock.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/env.h"

namespace {

int lockFd = -1;

bool sameFile(const FileStatus& a, const FileStatus& b) { return a.device == b.device && a.inode == b.inode; }

}  // namespace

bool takeRunLock() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(releaseRunLock);
  }
  const std::string name(kRunLockName);
  // A run that ends erases tell.lck while it holds the lock; one that got
  // the lock on a file so erased tries again on the file now there.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = env().lockExclusive(name);
    if (fd == -EWOULDBLOCK) return false;
    if (fd < 0) return true;
    FileStatus held, named;
    if (env().fileStatus(fd, held) && env().status(name, named) && sameFile(held, named)) {
      lockFd = fd;
      return true;
    }
    env().close(fd);
  }
  return false;
}

void releaseRunLock() {
  if (lockFd < 0) return;
  env().remove(std::string(kRunLockName));
  env().close(lockFd);
  lockFd = -1;
}
