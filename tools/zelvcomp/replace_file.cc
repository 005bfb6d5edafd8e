/*
 * Writes the new content to a scratch file, forces it to disk, closes it and renames it over the
 * real file, then forces the directory. Each step runs only if the ones before it worked, and the
 * first failure is the one reported. The rename divides the two kinds of failure: before it the
 * scratch file is removed, after it the new file is already in place.
 */
#include "tools/zelvcomp/replace_file.h"

#include <cerrno>
#include <cstring>

#include "common/directory_index.h"
#include "common/dos_path.h"
#include "common/env.h"
#include "common/files.h"

namespace {

constexpr int kNotSupported = EINVAL;  // a file that cannot be forced (a device)

// The directory that holds a file, as it is named in messages.
std::string directoryOf(const std::string& hostName) {
  // The position of the last slash decides: "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt"
  // gives "/x".
  std::size_t slash = hostName.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : hostName.substr(0, slash);
}

std::string reason(int error) { return std::strerror(error); }

}  // namespace

std::optional<ReplaceFailure> replaceFileDurably(const std::string& bytes, const std::string& fileName,
                               const std::string& scratchName) {
  const std::string kept = "; " + fileName + " is left as it was";
  std::string scratch = hostPath(scratchName);
  int fd = env().open(scratch, OpenMode::fresh);
  // Runs after the open and again after the remove below, since both can change which names the
  // directory holds.
  forgetDirectories();
  if (fd < 0) return ReplaceFailure{scratchName, "cannot be created: " + reason(-fd) + kept};

  std::optional<ReplaceFailure> failure;
  if (int error = writeAll(fd, bytes); error != 0) {
    // Results below zero are negated error numbers. EINVAL counts as success here, so a target
    // that cannot be forced does not fail the replacement.
    failure = ReplaceFailure{scratchName, "cannot be written: " + reason(error) + kept};
  } else if (int result = env().sync(fd); result < 0 && -result != kNotSupported) {
    failure = ReplaceFailure{scratchName, "cannot be forced to disk: " + reason(-result) + kept};
  }
  // The close runs after a failure too, so the descriptor is not leaked; its own error counts only
  // when nothing failed earlier.
  int closed = env().close(fd);
  if (!failure && closed < 0) failure = ReplaceFailure{scratchName, "cannot be written: " + reason(-closed) + kept};
  if (!failure) {
    if (int error = renameFile(scratchName, fileName); error != 0) {
      failure = ReplaceFailure{fileName, "cannot be replaced: " + reason(error)};
    }
  }
  if (failure) {
    env().remove(scratch);
    forgetDirectories();
    return failure;
  }
  // The scratch name is gone by now, so a failure here removes nothing and has its own wording.
  if (int error = syncDirectoryOf(fileName); error != 0) {
    std::string directory = directoryOf(hostPath(fileName));
    return ReplaceFailure{directory,
                          "directory cannot be forced to disk: " + reason(error) + "; " + fileName +
                              " is in place, but may not survive a power cut"};
  }
  return std::nullopt;
}
