#include "tallymox/file_error.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/dos_path.h"
#include "common/env.h"
#include "tallymox/console.h"

void reportFileError(std::string_view path, int error) {
  std::string host = hostPath(path);
  FileStatus status;
  bool directory = error == EACCES && env().status(host, status) && status.directory;
  // On a terminal the line shares the screen with the console's text.
  std::string line = isatty(2) == 1 && !console::atLineStart() ? "\n" : "";
  line += "tallymox: " + host + ": " + (directory ? std::strerror(EISDIR) : std::strerror(error)) + "\n";
  writeAll(2, line);
}
