/*
 * Appends a file to the caller's string chunk by chunk, and tests names by status without opening
 * them.
 */
#include "tell/whole_file.h"

#include "common/dos_path.h"
#include "common/env.h"
#include "common/files.h"

namespace {

constexpr std::size_t kChunk = 65536;

}  // namespace

WholeFileRead readWholeFile(std::string_view dosName, std::string& bytes, bool own) {
  InputFile file;
  if (int error = own ? file.openOwn(dosName) : file.open(dosName)) return {error, 0};
  std::string chunk(kChunk, '\0');
  for (;;) {
    std::size_t n = file.read(chunk.data(), chunk.size());
    bytes.append(chunk, 0, n);
    // A file of exactly 65536 bytes takes a second read, which gives 0 and ends the loop.
    if (n < chunk.size()) return {0, file.error()};
  }
}

bool fileExists(std::string_view dosName) {
  FileStatus st;
  return env().status(hostPath(dosName), st);
}
