/*
 * Looks at the kind of file before opening it, then appends blocks to one string until a read
 * gives 0. Once the file is open, each way out closes it first. Env calls report errors as
 * negative numbers, which are negated for strerror.
 */
#include "tools/zelvlive/source_file.h"

#include <cerrno>
#include <cstring>

#include "common/env.h"

namespace {

SourceFile failed(std::string reason) { return {SourceState::failed, {}, std::move(reason)}; }

}  // namespace

SourceFile readSourceFile(const std::string& path) {
  FileStatus status;
  if (!env().status(path, status)) {
    int error = -env().statusError(path);
    if (error == ENOENT || error == ENOTDIR || error <= 0) return {SourceState::missing, {}, {}};
    return failed(std::strerror(error));
  }
  // A pipe or a device would block or never end; a directory has no bytes.
  if (status.directory) return failed(std::strerror(EISDIR));
  if (!status.regular) return failed("Not a regular file");
  int fd = env().open(path, OpenMode::read);
  if (fd < 0) return failed(std::strerror(-fd));
  SourceFile file{SourceState::read, {}, {}};
  char buffer[65536];
  for (;;) {
    long n = env().read(fd, buffer, sizeof buffer);
    if (n < 0) {
      env().close(fd);
      return failed(std::strerror(static_cast<int>(-n)));
    }
    if (n == 0) break;
    file.bytes.append(buffer, static_cast<std::size_t>(n));
    // Checked after each block, so an endless file stops at the limit plus one buffer at most;
    // exactly 16 MiB still passes.
    if (file.bytes.size() > kSourceLimit) {
      env().close(fd);
      return failed("larger than 16 MiB");
    }
  }
  env().close(fd);
  return file;
}
