#include "tell/run_lock.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/standard_output.h"
#include "common/text.h"
#include "tell/tell_run.h"

namespace {

int lockFd = -1;
std::string lockPath;

bool sameFile(const FileStatus& a, const FileStatus& b) { return a.device == b.device && a.inode == b.inode; }

void refuseLock(int reason) {
  reportCause(kRunLockName, reason);
  writeStandardOutputLine("Cannot lock " + upcased(kRunLockName) + ": " + errorText(reason));
}

}  // namespace

RunLock takeRunLock() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(releaseRunLock);
  }
  // A run that ends erases tell.lck while it holds the lock; one that got
  // the lock on a file so erased tries again on the file now there.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string name = hostPath(kRunLockName);  // TELL.LCK in a mailbox copied from DOS
    int fd = env().lockExclusive(name);
    if (fd == -EWOULDBLOCK) return RunLock::busy;
    // Nothing there and nothing can be made: a directory the run cannot
    // change anything in.
    if (fd == -ENOENT) return RunLock::unlocked;
    if (fd < 0) {
      refuseLock(-fd);
      return RunLock::refused;
    }
    FileStatus held, named;
    if (env().fileStatus(fd, held) && env().status(name, named) && sameFile(held, named)) {
      lockFd = fd;
      lockPath = name;
      return RunLock::held;
    }
    env().close(fd);
  }
  return RunLock::busy;
}

void releaseRunLock() {
  if (lockFd < 0) return;
  env().remove(lockPath);
  env().close(lockFd);
  lockFd = -1;
}
