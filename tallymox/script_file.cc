/*
 * Collects a script's lines in memory and brings them to disk in one go. create must succeed
 * before finish, which needs the open descriptor and the scratch path; drop may be called at any
 * point and leaves the object ready for another create.
 */
#include "tallymox/script_file.h"

#include <cerrno>

#include "common/directory_index.h"
#include "common/env.h"
#include "common/files.h"

namespace {

// The directory that holds a file, as it is named in messages.
std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ScriptFile::~ScriptFile() {
  if (fd_ >= 0) env().close(fd_);
}

int ScriptFile::create(const std::string& scratchPath) {
  // Releases an earlier scratch file and its text, so that a second create starts empty.
  drop();
  int fd = env().open(scratchPath, OpenMode::fresh);
  forgetDirectories();  // a new name may have come into its directory
  // The file layer returns a failure as a negative errno; callers get it positive.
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
  if (int error = writeAll(fd_, text_); error != 0) failure = ScriptFailure{script + " cannot be written", error};
  if (!failure) {
    int result = env().sync(fd_);
    // EINVAL is let through: it is what a file that does not support syncing answers.
    if (result < 0 && result != -EINVAL) failure = ScriptFailure{script + " cannot be forced to disk", -result};
  }
  // The file is closed even after a failed step, and fd_ is reset so that drop cannot close it
  // twice. An earlier failure keeps its message.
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
  // After the rename the scratch name is gone, so it is forgotten here; a failed directory sync
  // below leaves the new script in place.
  scratchPath_.clear();
  text_.clear();
  forgetDirectories();
  if (int error = syncDirectoryOf(scriptPath); error != 0) {
    std::string directory = directoryOf(scriptPath);
    return ScriptFailure{"directory " + directory +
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
