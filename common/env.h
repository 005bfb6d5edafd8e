// Env: the operating-system calls every program makes, in one replaceable place.
//
// Programs never call the OS for files, directories, the environment or
// standard output directly; they go through `env()`. A test installs its own
// Env (usually a subclass of PosixEnv that fails chosen calls) with
// `setEnv`, so that any fault can be put under any program.
//
// Paths given to an Env are host paths (already resolved, "/" separators).
// Calls that can fail return a negative errno value, or the negated reason
// of a refusal below; nothing throws.
//
// A file that a program makes to replace another (a scratch file) is made
// fresh (OpenMode::fresh): never written through a link planted at its
// name, a stale entry removed first. A file that a program takes as its own
// record of earlier work (a claim, a step record) is opened with
// OpenMode::readOwn or appendOwn: only a regular file with one name,
// owned by the account running the program, and never through a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileStatus {
  bool regular = false;    // a regular file (after following links)
  bool directory = false;
  std::int64_t modifiedSeconds = 0;      // seconds since 1970
  std::int64_t modifiedNanoseconds = 0;  // and the nanoseconds within that second
  std::uint64_t size = 0;
  std::uint64_t device = 0;  // with `inode`, which file this is
  std::uint64_t inode = 0;
  // When it last changed in any way (its data, its size, its times set
  // back): with the rest, what a copy of the file is checked against.
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;
  // From linkStatus, fileStatus and the system's status: the entry is a
  // symbolic link (linkStatus only), belongs to the account running the
  // program, and how many names it has.
  bool symbolicLink = false;
  bool ownedByUs = false;
  std::uint64_t links = 0;
};

// Why a file was refused although the system could reach it; Env calls give
// them negated, as errno values.
inline constexpr int kRefusedLink = 4097;        // a symbolic link
inline constexpr int kRefusedOddFile = 4098;     // not a regular file
inline constexpr int kRefusedOtherOwner = 4099;  // another account's file
inline constexpr int kRefusedOtherNames = 4100;  // a file with further names (hard links)
// The system's text for an errno value, or the words for a refusal.
std::string errorText(int error);

enum class OpenMode {
  read,
  create,
  append,
  // Creates a new file (O_CREAT|O_EXCL|O_NOFOLLOW) after removing whatever
  // that is not a directory stands at the name; -EISDIR for a directory.
  fresh,
  // As read and append, refused (kRefused...) unless the name is a regular
  // file of this account with no other name; a link is never followed.
  readOwn,
  appendOwn,
};

class Env {
 public:
  virtual ~Env() = default;

  // File descriptor (>= 0) or -errno.
  virtual int open(const std::string& path, OpenMode mode);
  // open(path, OpenMode::read), also telling whether the file is a regular
  // one, whose reads stop short only at its end. This one says false (so
  // readers keep reading until a read gives nothing); the system's own Env
  // learns it from the check it makes anyway.
  virtual int openForReading(const std::string& path, bool& regular);
  // Bytes transferred (>= 0) or -errno.
  virtual long read(int fd, char* buffer, std::size_t count);
  // Reads at `offset` of the file without moving the descriptor's position
  // (pread): bytes read (>= 0, fewer only at the end) or -errno.
  virtual long readAt(int fd, std::int64_t offset, char* buffer, std::size_t count);
  virtual long write(int fd, const char* buffer, std::size_t count);
  // 0 or -errno.
  virtual int seek(int fd, std::int64_t offset);
  virtual int sync(int fd);
  // Forces the entries of the directory `path` (names created, renamed or
  // erased in it) to disk. 0 or -errno.
  virtual int syncDirectory(const std::string& path);
  virtual int close(int fd);

  // False when nothing by that name can be reached (dangling links included).
  virtual bool status(const std::string& path, FileStatus& out);
  // The entry itself, a link not followed (lstat). False when there is none.
  virtual bool linkStatus(const std::string& path, FileStatus& out);
  // Why status fails for `path`: 0 when it succeeds, else the -errno
  // (-EACCES for a directory on the way that cannot be searched).
  virtual int statusError(const std::string& path);
  // The status of an open file. False when it cannot be taken.
  virtual bool fileStatus(int fd, FileStatus& out);
  // Whether some process has the open file `fd` open for writing: 1 when
  // one has, 0 when none has, -errno when it cannot be told (a file of
  // another owner, a file system without leases). Costs one or two calls.
  virtual int writersOf(int fd);
  // Cuts a file to `size` bytes. 0 or -errno.
  virtual int truncate(const std::string& path, std::uint64_t size);
  virtual int truncateOpen(int fd, std::uint64_t size);
  // Opens (creating it when missing) and locks `path` for this process
  // alone (flock); the lock holds until the descriptor is closed or the
  // process ends. A link is not followed, and only a regular file of this
  // account is locked (else -kRefusedLink, -kRefusedOddFile or
  // -kRefusedOtherOwner). The descriptor, -EWOULDBLOCK when another process
  // holds the lock, or another -errno.
  virtual int lockExclusive(const std::string& path);
  // Locks the directory `path` (flock on the directory itself, which needs
  // only read access): shared, many holders at once, or exclusive, one
  // holder and no shared one. Waits for the lock when `wait`; otherwise
  // -EWOULDBLOCK while another holds it. The lock holds until the
  // descriptor is closed or the process ends. The descriptor or -errno.
  virtual int lockDirectory(const std::string& path, bool exclusive, bool wait);
  // Names in a directory, without "." and ".."; empty when it cannot be read.
  virtual std::vector<std::string> listDirectory(const std::string& path);
  // 0 or -errno.
  virtual int rename(const std::string& from, const std::string& to);
  virtual int remove(const std::string& path);
  // Sets the modification time (seconds since 1970). 0 or -errno.
  virtual int setModifiedTime(const std::string& path, std::int64_t seconds);

  virtual std::optional<std::string> variable(const char* name);
  // The resolved path of the running executable (the system's Env asks
  // once per process).
  virtual std::string programPath();
  // Largest block the process could still obtain, at most 2147483647.
  virtual std::int64_t freeMemory();
};

Env& env();
// Writes every byte of `bytes` to `fd` through env(), going on after a
// short write. 0, or the errno of the failed write (EIO when a write takes
// nothing).
int writeAll(int fd, std::string_view bytes);
// Installs `replacement` (not owned) as the Env of the program; nullptr
// restores the default.
void setEnv(Env* replacement);
