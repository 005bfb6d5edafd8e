// The I/O floor of a whole database walk: for each station record of
// Zelvanor.FST, open the file, read the record's 48 bytes at its offset and
// close it, which is what every faithful walk must do.
//
//   floor_io [FILE]      the walk over FILE (default Zelvanor.FST)
//   floor_io --fsync F   writes 4 KiB to F, forces it to disk, closes: the
//                        cost of the one fsync a list rewrite needs
//   floor_io --rewrite LIST SCRIPT BYTES
//                        the least a durable rewrite of a list can do: read
//                        LIST, write its copy and a script of BYTES bytes
//                        under scratch names, force both to disk and rename
//                        both into place, the copy over an earlier one
//                        (LIST itself stays as it was)
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool writeDurably(const std::string& name, const char* data, std::size_t size) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

int rewriteFloor(const char* list, const char* script, std::size_t scriptBytes) {
  int fd = ::open(list, O_RDONLY);
  if (fd < 0) return 1;
  std::string text;
  char block[65536];
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  std::string scriptText(scriptBytes, 'x');
  std::string copy = "floor.lst";  // beside the script, not in the board directory
  std::string scratch = std::string(script) + ".floor";
  if (!writeDurably(scratch, scriptText.data(), scriptText.size())) return 1;
  if (!writeDurably(copy + ".new", text.data(), text.size())) return 1;
  if (::rename(scratch.c_str(), script) != 0) return 1;
  return ::rename((copy + ".new").c_str(), copy.c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--fsync") == 0) {
    int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    char block[4096];
    std::memset(block, 'x', sizeof block);
    bool ok = ::write(fd, block, sizeof block) == static_cast<ssize_t>(sizeof block) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok ? 0 : 1;
  }
  if (argc == 5 && std::strcmp(argv[1], "--rewrite") == 0)
    return rewriteFloor(argv[2], argv[3], static_cast<std::size_t>(std::strtoul(argv[4], nullptr, 10)));
  const char* name = argc > 1 ? argv[1] : "Zelvanor.FST";
  int fd = ::open(name, O_RDONLY);
  if (fd < 0) return 1;
  unsigned char header[4];
  if (::read(fd, header, sizeof header) != 4) return 1;
  ::close(fd);
  int stations = static_cast<std::int16_t>(header[0] | header[1] << 8);
  char record[48];
  for (int n = 0; n < stations; ++n) {
    fd = ::open(name, O_RDONLY);
    if (fd < 0) return 1;
    if (::pread(fd, record, sizeof record, 4 + 48 * static_cast<off_t>(n)) != static_cast<ssize_t>(sizeof record))
      return 1;
    ::close(fd);
  }
  return 0;
}
