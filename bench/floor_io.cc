// The I/O floor of a whole database walk: for each station record of
// Zelvanor.FST, open the file, read the record's 48 bytes at its offset and
// close it, which is what every faithful walk must do.
//
//   floor_io [FILE]      the walk over FILE (default Zelvanor.FST)
//   floor_io --fsync F   writes 4 KiB to F, forces it to disk, closes: the
//                        cost of the one fsync a list rewrite needs
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--fsync") == 0) {
    int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    char block[4096];
    std::memset(block, 'x', sizeof block);
    bool ok = ::write(fd, block, sizeof block) == static_cast<ssize_t>(sizeof block) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok ? 0 : 1;
  }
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
