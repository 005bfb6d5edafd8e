/*
 * Stands in for the operating system with files held in memory. One table maps a path to its
 * bytes, time and id, another maps a descriptor to a path and position. A descriptor does not hold
 * the file itself, so each call through it looks the path up again and sees what put, rename or
 * remove did since open. Calls that return a number report failure as a negative errno value.
 */
#include "fuzz/support/memory_env.h"

#include <cerrno>

namespace {

// Strips each leading "./", so "././a" and "a" name the same file. A bare "./" stays as it is, and
// "..", doubled slashes and inner dots are not resolved.
std::string normal(const std::string& path) {
  std::string p = path;
  while (p.size() > 2 && p.compare(0, 2, "./") == 0) p.erase(0, 2);
  return p;
}

}  // namespace

void MemoryEnv::put(const std::string& path, std::string bytes, std::int64_t modified) {
  // Each put takes a new id, which status reports as the inode, so replaced contents can be told
  // from the old ones even with equal size and time.
  files_[normal(path)] = File{std::move(bytes), modified, nextId_++};
}

int MemoryEnv::open(const std::string& rawPath, OpenMode mode) {
  std::string path = normal(rawPath);
  auto it = files_.find(path);
  bool reading = mode == OpenMode::read || mode == OpenMode::readOwn;
  bool appending = mode == OpenMode::append || mode == OpenMode::appendOwn;
  if (reading || appending) {
    if (it == files_.end()) return -ENOENT;
  } else {
    // The lookup creates a missing file. An existing one is emptied but keeps its id, as
    // truncating on open does; id 0 marks an entry that has none yet.
    File& file = files_[path];
    file.bytes.clear();
    if (file.id == 0) file.id = nextId_++;
  }
  int fd = nextFd_++;
  Open o{path, 0, !reading};
  if (appending) o.position = files_[path].bytes.size();
  open_[fd] = o;
  return fd;
}

long MemoryEnv::read(int fd, char* buffer, std::size_t count) {
  auto it = open_.find(fd);
  if (it == open_.end()) return -EBADF;
  auto f = files_.find(it->second.path);
  if (f == files_.end()) return 0;  // erased while open: reads as ended
  const std::string& bytes = f->second.bytes;
  std::size_t pos = it->second.position;
  if (pos >= bytes.size()) return 0;
  // Short reads happen only at the end: with 10 bytes, position 8 and count 4, this gives 2, and
  // the next read gives 0.
  std::size_t n = std::min(count, bytes.size() - pos);
  bytes.copy(buffer, n, pos);
  it->second.position += n;
  return static_cast<long>(n);
}

// Takes its place from `offset` and leaves the descriptor's position alone, so it can be mixed
// with read.
long MemoryEnv::readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) {
  auto it = open_.find(fd);
  if (it == open_.end()) return -EBADF;
  if (offset < 0) return -EINVAL;
  auto f = files_.find(it->second.path);
  if (f == files_.end()) return 0;  // erased while open: reads as ended
  const std::string& bytes = f->second.bytes;
  const auto at = static_cast<std::size_t>(offset);
  if (at >= bytes.size()) return 0;
  std::size_t n = std::min(count, bytes.size() - at);
  bytes.copy(buffer, n, at);
  return static_cast<long>(n);
}

long MemoryEnv::write(int fd, const char* buffer, std::size_t count) {
  // Descriptor 1 is handled before the table lookup, as it needs no open. The full count is
  // returned even when the output is dropped, so callers see a successful write.
  if (fd == 1) {
    if (keepStandardOutput) standardOutput.append(buffer, count);
    return static_cast<long>(count);
  }
  auto it = open_.find(fd);
  if (it == open_.end()) return -EBADF;
  std::string& bytes = files_[it->second.path].bytes;
  bytes.append(buffer, count);
  return static_cast<long>(count);
}

int MemoryEnv::seek(int fd, std::int64_t offset) {
  auto it = open_.find(fd);
  if (it == open_.end()) return -EBADF;
  if (offset < 0) return -EINVAL;
  // A position past the end is accepted; the next read then gives 0.
  it->second.position = static_cast<std::size_t>(offset);
  return 0;
}

int MemoryEnv::sync(int) { return 0; }

int MemoryEnv::close(int fd) { return open_.erase(fd) ? 0 : -EBADF; }

bool MemoryEnv::status(const std::string& rawPath, FileStatus& out) {
  std::string path = normal(rawPath);
  // Cleared first, so nothing from an earlier call remains in `out`, even when the path is not
  // found.
  out = FileStatus{};
  auto it = files_.find(path);
  if (it != files_.end()) {
    out.regular = true;
    out.modifiedSeconds = it->second.modified;
    out.size = it->second.bytes.size();
    out.inode = it->second.id;
    return true;
  }
  // Directories are not stored: one exists while some file's path starts with its name and a
  // slash. The added slash keeps "data" from matching "database/x". An empty path or "." gives an
  // empty prefix, which any file matches.
  std::string prefix = path.empty() || path == "." ? "" : (path.back() == '/' ? path : path + "/");
  for (const auto& [name, file] : files_)
    if (name.compare(0, prefix.size(), prefix) == 0) {
      out.directory = true;
      return true;
    }
  return false;
}

bool MemoryEnv::fileStatus(int fd, FileStatus& out) {
  auto it = open_.find(fd);
  return it != open_.end() && status(it->second.path, out);
}

bool MemoryEnv::linkStatus(const std::string& path, FileStatus& out) {
  if (!status(path, out)) return false;
  // Must follow the status call, which resets the whole of `out`.
  out.ownedByUs = true;
  out.links = 1;
  return true;
}

int MemoryEnv::truncateOpen(int fd, std::uint64_t size) {
  auto it = open_.find(fd);
  if (it == open_.end()) return -EBADF;
  return truncate(it->second.path, size);
}

int MemoryEnv::truncate(const std::string& path, std::uint64_t size) {
  auto it = files_.find(normal(path));
  if (it == files_.end()) return -ENOENT;
  if (size < it->second.bytes.size()) it->second.bytes.resize(size);
  return 0;
}

std::vector<std::string> MemoryEnv::listDirectory(const std::string& rawPath) {
  std::string path = normal(rawPath);
  std::string prefix = path.empty() || path == "." ? "" : (path.back() == '/' ? path : path + "/");
  std::vector<std::string> names;
  for (const auto& [name, file] : files_) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = name.substr(prefix.size());
    std::string first = rest.substr(0, rest.find('/'));
    // A file deeper down contributes only its first component: listing "data" with "data/a/x" and
    // "data/a/y" gives "a" once. Only the last name is compared, so this relies on such paths
    // following each other in files_.
    if (!first.empty() && (names.empty() || names.back() != first)) names.push_back(first);
  }
  return names;
}

int MemoryEnv::rename(const std::string& from, const std::string& to) {
  auto it = files_.find(normal(from));
  if (it == files_.end()) return -ENOENT;
  // Copied before the erase, which invalidates `it`. The file keeps its id and time under the new
  // name and replaces any file already there.
  File f = it->second;
  files_.erase(it);
  files_[normal(to)] = f;
  return 0;
}

int MemoryEnv::remove(const std::string& path) { return files_.erase(normal(path)) ? 0 : -ENOENT; }

int MemoryEnv::setModifiedTime(const std::string& path, std::int64_t seconds) {
  auto it = files_.find(normal(path));
  if (it == files_.end()) return -ENOENT;
  it->second.modified = seconds;
  return 0;
}

std::optional<std::string> MemoryEnv::variable(const char* name) {
  auto it = variables.find(name);
  if (it == variables.end()) return std::nullopt;
  return it->second;
}
