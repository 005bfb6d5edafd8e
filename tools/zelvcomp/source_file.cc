/*
 * Checks the file by its status, then reads it in chunks up to the limit. Each failure goes
 * through one local helper that reports it and gives the empty result, so a caller need not report
 * it again.
 */
#include "tools/zelvcomp/source_file.h"

#include <cstring>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/text.h"

namespace {

std::string tooLong() {
  return "longer than the " + decimal(static_cast<std::int64_t>(kMaxSourceBytes)) + " bytes a source may hold";
}

}  // namespace

std::optional<std::string> readSourceFile(const std::string& fileName, Diagnostics& diagnostics) {
  auto fail = [&](const std::string& reason) {
    diagnostics.reportProblem(fileName, 0, reason);
    return std::nullopt;
  };
  std::string path = hostPath(fileName);
  FileStatus status;
  // When the status cannot be had, the open below is left to give the reason.
  if (env().status(path, status)) {
    if (status.directory) return fail("is a directory, not a text file");
    if (!status.regular) return fail("is not a regular file (a FIFO, a device or a socket)");
    if (status.size > kMaxSourceBytes) return fail(tooLong());
  }
  bool regular = false;
  int fd = env().openForReading(path, regular);
  if (fd < 0) return fail(std::string("cannot be opened: ") + std::strerror(-fd));
  std::string bytes;
  char chunk[65536];
  long n = 0;
  // At exactly the limit one more read is made, so a file of 2097152 bytes passes and a longer one
  // is noticed.
  while (bytes.size() <= kMaxSourceBytes && (n = env().read(fd, chunk, sizeof chunk)) > 0) {
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  env().close(fd);
  if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(static_cast<int>(-n)));
  if (bytes.size() > kMaxSourceBytes) return fail(tooLong());
  return bytes;
}
