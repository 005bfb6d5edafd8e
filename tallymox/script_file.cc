#include "tallymox/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/directory_index.h"
#include "common/env.h"

namespace {

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// The directory is opened by the system itself: the platform layer opens
// files only, as DOS does.
int syncDirectory(const std::string& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result == EINVAL ? 0 : result;
}

ScriptFile::~ScriptFile() {
  if (fd_ >= 0) env().close(fd_);
}

int ScriptFile::create(const std::string& scratchPath) {
  drop();
  int fd = env().open(scratchPath, OpenMode::create);
  forgetDirectories();  // a new name may have come into its directory
  if (fd < 0) return -fd;
  fd_ = fd;
  scratchPath_ = scratchPath;
  return 0;
}

void ScriptFile::writeLine(std::string_view text) {
  text_ += text;
  text_ += "\r\n";
}

std::optional<ScriptFailure> ScriptFile::finish(const std::string& scriptPath) {
  const std::string script = "script " + scratchPath_;
  std::optional<ScriptFailure> failure;
  for (std::size_t done = 0; done < text_.size() && !failure;) {
    long n = env().write(fd_, text_.data() + done, text_.size() - done);
    if (n <= 0) failure = ScriptFailure{script + " cannot be written", n < 0 ? static_cast<int>(-n) : EIO};
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (!failure) {
    int result = env().sync(fd_);
    if (result < 0 && result != -EINVAL) failure = ScriptFailure{script + " cannot be forced to disk", -result};
  }
  int closed = env().close(fd_);
  fd_ = -1;
  if (!failure && closed < 0) failure = ScriptFailure{script + " cannot be written", -closed};
  if (!failure) {
    if (int result = env().rename(scratchPath_, scriptPath); result < 0) {
      failure = ScriptFailure{script + " cannot be renamed to " + scriptPath, -result};
    }
  }
  if (failure) {
    drop();
    return failure;
  }
  scratchPath_.clear();
  text_.clear();
  forgetDirectories();
  std::string directory = directoryOf(scriptPath);
  if (int error = syncDirectory(directory); error != 0) {
    return ScriptFailure{"directory " + (directory.empty() ? std::string(".") : directory) +
                             " cannot be forced to disk",
                         error};
  }
  return std::nullopt;
}

void ScriptFile::drop() {
  if (fd_ >= 0) env().close(fd_);
  fd_ = -1;
  if (!scratchPath_.empty()) {
    env().remove(scratchPath_);
    forgetDirectories();
  }
  scratchPath_.clear();
  text_.clear();
}
