#include "common/env.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The system itself: opening a file for reading tells whether it is a
// regular one.
class SystemEnv final : public Env {
 public:
  int openForReading(const std::string& path, bool& regular) override {
    regular = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    struct stat st {};
    // Should fstat fail, the descriptor still goes back with `regular` false, and
    // InputFile::readBlock then uses its read loop.
    if (fstat(fd, &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -EACCES;  // DOS cannot open a directory as a file
      }
      regular = S_ISREG(st.st_mode);
    }
    return fd;
  }
};

// Never destroyed: objects that live until the program ends (a lock held
// with the program's database) still close their files through it then.
SystemEnv& systemEnv() {
  static SystemEnv* const instance = new SystemEnv;
  return *instance;
}
Env* current = nullptr;  // the system's own Env

constexpr std::int64_t kMemoryCap = 2147483647;

// The account the program runs as; the programs never change it, so it is
// asked for once rather than with every status.
uid_t effectiveUser() {
  static const uid_t user = ::geteuid();
  return user;
}

// The whole of a small file under /proc (read with plain calls: the
// iostreams would cost more than the rest of a statistics report).
std::string procFile(const char* path) {
  std::string text;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char block[4096];
  // The text may come in parts, so only a zero count or an error other than EINTR ends the loop.
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

std::int64_t readMemInfoAvailable() {
  std::string text = procFile("/proc/meminfo");
  std::size_t at = text.find("MemAvailable:");
  // An unreadable file gives an empty text and lands here too, so unknown memory counts as
  // plentiful.
  if (at == std::string::npos) return kMemoryCap;
  // 13 is the length of the label; strtoll skips the blanks after it and stops at the unit, so
  // 2048 kB gives 2097152.
  return std::strtoll(text.c_str() + at + 13, nullptr, 10) * 1024;  // the value is in kB
}

std::int64_t addressSpaceInUse() {
  std::string text = procFile("/proc/self/statm");
  // The first number in statm is the total size in pages: 1000 pages of 4096 bytes make 4096000.
  // An empty text gives 0.
  return std::strtoll(text.c_str(), nullptr, 10) * sysconf(_SC_PAGESIZE);
}

}  // namespace

namespace {

// Whether an open file may be taken as the program's own: a regular file
// of this account with no other name. 0 or the refusal.
int ownFileRefusal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kRefusedOddFile;
  if (st.st_uid != effectiveUser()) return kRefusedOtherOwner;
  if (st.st_nlink > 1) return kRefusedOtherNames;
  return 0;
}

// An open with O_NOFOLLOW fails with ELOOP at a link.
int noFollowError(const std::string& path, int error) {
  struct stat st {};
  if (error == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return kRefusedLink;
  return error;
}

int openFresh(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return -EISDIR;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -errno;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd < 0 ? -noFollowError(path, errno) : fd;
}

int openOwn(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -noFollowError(path, errno);
  if (int refusal = ownFileRefusal(fd)) {
    ::close(fd);
    return -refusal;
  }
  // O_NONBLOCK kept the open from waiting at a FIFO; on the regular file
  // it now is, reads and writes ignore it.
  return fd;
}

}  // namespace

std::string errorText(int error) {
  switch (error) {
    case kRefusedLink: return "is a symbolic link";
    case kRefusedOddFile: return "is not a regular file";
    case kRefusedOtherOwner: return "belongs to another account";
    case kRefusedOtherNames: return "has further names (hard links)";
    default: return std::strerror(error);
  }
}

int Env::open(const std::string& path, OpenMode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::read: flags |= O_RDONLY; break;
    case OpenMode::create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::append: flags |= O_WRONLY | O_APPEND; break;
    case OpenMode::fresh: return openFresh(path);
    case OpenMode::readOwn: return openOwn(path, O_RDONLY);
    case OpenMode::appendOwn: return openOwn(path, O_WRONLY | O_APPEND);
  }
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return -errno;
  if (mode == OpenMode::read) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return -EACCES;  // DOS cannot open a directory as a file
    }
  }
  return fd;
}

int Env::openForReading(const std::string& path, bool& regular) {
  regular = false;
  // Goes through the virtual open, so a direct subclass of Env that overrides open alone decides
  // here too.
  return open(path, OpenMode::read);
}

long Env::read(int fd, char* buffer, std::size_t count) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, count);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -errno;
  }
}

long Env::readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) {
  for (;;) {
    ssize_t n = ::pread(fd, buffer, count, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -errno;
  }
}

// May write fewer bytes than asked; the caller must go on with the rest, as TextWriter::flush
// does.
long Env::write(int fd, const char* buffer, std::size_t count) {
  for (;;) {
    ssize_t n = ::write(fd, buffer, count);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -errno;
  }
}

int Env::seek(int fd, std::int64_t offset) {
  // The new position is only compared with 0: returned as an int, one past 2147483647 would not
  // fit.
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? -errno : 0;
}

int Env::sync(int fd) { return ::fsync(fd) != 0 ? -errno : 0; }

int Env::syncDirectory(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  // errno is read before close, which may overwrite it.
  int result = ::fsync(fd) != 0 ? -errno : 0;
  ::close(fd);
  return result;
}

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit a
// file another thread has just opened.
int Env::close(int fd) { return ::close(fd) != 0 ? -errno : 0; }

namespace {

void fillStatus(const struct stat& st, FileStatus& out) {
  out.regular = S_ISREG(st.st_mode);
  out.directory = S_ISDIR(st.st_mode);
  out.modifiedSeconds = st.st_mtim.tv_sec;
  out.modifiedNanoseconds = st.st_mtim.tv_nsec;
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.changedSeconds = st.st_ctim.tv_sec;
  out.changedNanoseconds = st.st_ctim.tv_nsec;
  out.symbolicLink = S_ISLNK(st.st_mode);
  out.ownedByUs = st.st_uid == effectiveUser();
  out.links = static_cast<std::uint64_t>(st.st_nlink);
}

}  // namespace

bool Env::status(const std::string& path, FileStatus& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  fillStatus(st, out);
  return true;
}

bool Env::linkStatus(const std::string& path, FileStatus& out) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  fillStatus(st, out);
  return true;
}

int Env::statusError(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? 0 : -errno;
}

bool Env::fileStatus(int fd, FileStatus& out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  fillStatus(st, out);
  return true;
}

// The lease needs a descriptor opened for reading only.
int Env::writersOf(int fd) {
  // A read lease is granted only while no one has the file open for
  // writing; taken, it is given back at once.
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return 0;
  }
  return errno == EAGAIN ? 1 : -errno;
}

int Env::truncate(const std::string& path, std::uint64_t size) {
  return ::truncate(path.c_str(), static_cast<off_t>(size)) != 0 ? -errno : 0;
}

int Env::lockExclusive(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS))  // flock needs no write access
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -noFollowError(path, errno);
  int refusal = ownFileRefusal(fd);
  if (refusal == kRefusedOtherNames) refusal = 0;  // only the name is erased; a further one does no harm
  if (refusal != 0) {
    ::close(fd);
    return -refusal;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    ::close(fd);
    return -error;
  }
  return fd;
}

int Env::lockDirectory(const std::string& path, bool exclusive, bool wait) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int operation = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    ::close(fd);
    return -error;
  }
  return fd;
}

int Env::truncateOpen(int fd, std::uint64_t size) {
  return ::ftruncate(fd, static_cast<off_t>(size)) != 0 ? -errno : 0;
}

std::vector<std::string> Env::listDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

int Env::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) != 0 ? -errno : 0;
}

int Env::remove(const std::string& path) { return ::unlink(path.c_str()) != 0 ? -errno : 0; }

int Env::setModifiedTime(const std::string& path, std::int64_t seconds) {
  // Index 0 is the access time, index 1 the modification time; both get the same whole second.
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0 ? -errno : 0;
}

std::optional<std::string> Env::variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string Env::programPath() {
  // The running executable stays the same for the whole process.
  static const std::string path = [] {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }();
  return path;
}

std::int64_t Env::freeMemory() {
  std::int64_t free = 0;
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    // With a limit of 1000000000 bytes and 400000000 in use, 600000000 are free; a limit below the
    // present use gives a negative difference, counted as 0.
    free = static_cast<std::int64_t>(limit.rlim_cur) - addressSpaceInUse();
    if (free < 0) free = 0;
  } else {
    free = readMemInfoAvailable();
  }
  return free > kMemoryCap ? kMemoryCap : free;
}

Env& env() { return current != nullptr ? *current : systemEnv(); }

void setEnv(Env* replacement) { current = replacement; }

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    long n = env().write(fd, bytes.data(), bytes.size());
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}
