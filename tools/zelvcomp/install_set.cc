#include "tools/zelvcomp/install_set.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/directory_index.h"
#include "common/directory_lock.h"
#include "common/dos_path.h"
#include "common/env.h"
#include "common/files.h"

namespace {

constexpr int kNotSupported = EINVAL;  // a file system that cannot force a file

std::string reason(int error) { return std::strerror(error); }

struct Staged {
  std::string name;     // its place: Zelvanor.STN, ...
  std::string scratch;  // the scratch file beside it
  const std::string* bytes;
  std::string target;   // the host path it is renamed to
};

// Writes the bytes to a new scratch file. 0 or the errno, with `what`.
int writeScratch(const std::string& path, const std::string& bytes, std::string& what) {
  int fd = env().open(path, OpenMode::fresh);
  if (fd < 0) {
    what = "cannot be created";
    return -fd;
  }
  int error = writeAll(fd, bytes);
  int closed = env().close(fd);
  if (error == 0 && closed < 0) error = -closed;
  what = "cannot be written";
  return error;
}

// Forces a written file, its data and its times, to disk. 0 or the errno.
int forceToDisk(const std::string& path) {
  int fd = env().open(path, OpenMode::read);
  if (fd < 0) return -fd;
  int result = env().sync(fd);
  env().close(fd);
  return result < 0 && -result != kNotSupported ? -result : 0;
}

// Modification time at DOS resolution: whole seconds rounded down to an even second.
std::int64_t dosStamp(std::int64_t seconds) { return seconds - (seconds % 2 + 2) % 2; }

class Installer {
 public:
  Installer(const std::string& dataDirectory, Diagnostics& diagnostics)
      : directory_(dataDirectory), prefix_(directoryPrefix(dataDirectory)), diagnostics_(diagnostics) {}
  ~Installer() { removeScratchFiles(); }

  bool install(const StationSet& set) {
    return checkDirectory() && lock() && stage(set) && date() && putInPlace();
  }

 private:
  void fail(const std::string& file, const std::string& text) {
    diagnostics_.reportProblem(file, 0, text + kept());
  }
  std::string kept() const { return renamed_ == 0 ? "; " + shown() + " is left as it was" : ""; }
  std::string shown() const { return directory_.empty() ? "." : directory_; }

  bool checkDirectory() {
    FileStatus status;
    std::string path = directoryOfPrefix(prefix_);
    if (!env().status(path, status)) {
      diagnostics_.reportProblem(shown(), 0, "cannot be reached: " + reason(-env().statusError(path)));
      return false;
    }
    if (!status.directory) {
      diagnostics_.reportProblem(shown(), 0, "is not a directory");
      return false;
    }
    return true;
  }

  bool stage(const StationSet& set) {
    const std::pair<const char*, const std::string*> places[] = {
        {"Zelvanor.STN", &set.stationList}, {"Zelvanor.LNK", &set.linkList}, {"Zelvanor.FST", &set.database}};
    const char* scratchNames[] = {"Zelvanor.$ST", "Zelvanor.$LN", "Zelvanor.$$$"};
    for (int i = 0; i < 3; ++i) {
      Staged file{places[i].first, scratchNames[i], places[i].second, hostPath(prefix_ + places[i].first)};
      FileStatus status;
      if (env().status(file.target, status) && !status.regular) {
        fail(prefix_ + file.name, "is in the way: not a regular file");
        return false;
      }
      staged_.push_back(file);
    }
    for (Staged& file : staged_) {
      file.scratch = hostPath(prefix_ + file.scratch);
      std::string what;
      int error = writeScratch(file.scratch, *file.bytes, what);
      written_.push_back(file.scratch);
      forgetDirectories();
      if (error != 0) {
        fail(file.scratch, what + ": " + reason(error));
        return false;
      }
    }
    return true;
  }

  // The database keeps the time it was written at; the lists go 2 seconds
  // before it, so that zelvanor, comparing in 2-second steps, takes it.
  bool date() {
    FileStatus status;
    const Staged& database = staged_[2];
    if (!env().status(database.scratch, status)) {
      fail(database.scratch, "cannot be dated: " + reason(-env().statusError(database.scratch)));
      return false;
    }
    const std::int64_t listTime = dosStamp(status.modifiedSeconds) - 2;
    for (const Staged& file : staged_) {
      if (&file != &database) {
        if (int result = env().setModifiedTime(file.scratch, listTime); result < 0) {
          fail(file.scratch, "cannot be dated before the database: " + reason(-result));
          return false;
        }
      }
      if (int error = forceToDisk(file.scratch); error != 0) {
        fail(file.scratch, "cannot be forced to disk: " + reason(error));
        return false;
      }
    }
    return true;
  }

  // Exclusive from the first scratch file on, so that two runs at once
  // cannot write into each other's scratch files either.
  bool lock() {
    int error = lock_.take(prefix_, DirectoryLock::Kind::exclusive, false);
    if (error == EWOULDBLOCK) {
      diagnostics_.note(shown(), 0, "waiting for the queries that read it to end");
      error = lock_.take(prefix_, DirectoryLock::Kind::exclusive, true);
    }
    if (error != 0) {
      fail(shown(), "cannot be locked against the queries that read it: " + reason(error));
      return false;
    }
    return true;
  }

  bool putInPlace() {
    for (const Staged& file : staged_) {
      if (int failed = -env().rename(file.scratch, file.target); failed != 0) {
        forgetDirectories();
        std::string left = renamed_ == 0 ? "" : "; the new lists are in place beside the old database, "
                                                  "which zelvanor reports out of date until zelvcomp succeeds";
        fail(prefix_ + file.name, "cannot be replaced: " + reason(failed) + left);
        return false;
      }
      ++renamed_;
      written_.erase(written_.begin());
    }
    forgetDirectories();
    if (int failed = syncDirectoryOf(prefix_ + "Zelvanor.FST"); failed != 0) {
      diagnostics_.reportProblem(shown(), 0,
                                 "directory cannot be forced to disk: " + reason(failed) +
                                     "; the new files are in place, but may not survive a power cut");
      return false;
    }
    return true;
  }

  void removeScratchFiles() {
    for (const std::string& scratch : written_) env().remove(scratch);
    if (!written_.empty()) forgetDirectories();
  }

  std::string directory_;
  std::string prefix_;
  Diagnostics& diagnostics_;
  std::vector<Staged> staged_;
  std::vector<std::string> written_;  // scratch files not renamed yet
  int renamed_ = 0;
  DirectoryLock lock_;  // given back last, after the scratch files are gone
};

}  // namespace

bool installStationSet(const StationSet& set, const std::string& dataDirectory, Diagnostics& diagnostics) {
  Installer installer(dataDirectory, diagnostics);
  return installer.install(set);
}
