#include "common/text_file_copy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "common/dos_path.h"
#include "common/files.h"

namespace {

constexpr std::size_t kReadBlock = 16384;
constexpr std::size_t kLineLength = 255;
constexpr char kCtrlZ = 0x1A;

bool sameFile(const FileStatus& a, const FileStatus& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedSeconds == b.modifiedSeconds &&
         a.modifiedNanoseconds == b.modifiedNanoseconds && a.changedSeconds == b.changedSeconds &&
         a.changedNanoseconds == b.changedNanoseconds;
}

// A file that changed just now may change again within the same tick of
// the file system's clock, its times unmoved; a copy of it serves this
// message only, until its change time lies a while back.
bool settled(const FileStatus& status) {
  using namespace std::chrono;
  constexpr std::int64_t kSettledNanoseconds = 20'000'000;
  const std::int64_t now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  const std::int64_t changed = status.changedSeconds * 1'000'000'000 + status.changedNanoseconds;
  return now - changed > kSettledNanoseconds;
}

}  // namespace

int TextFileCopy::refresh(std::string_view dosName) {
  std::string path(dosName);
  std::replace(path.begin(), path.end(), '\\', '/');
  FileStatus status;
  bool found = env().status(path, status);
  if (!found) {
    std::string resolved = spellingFromEntries(dosName);
    found = resolved != path && env().status(resolved, status);
    path = std::move(resolved);
  }
  if (!found) {
    path_.clear();
    readError_ = 0;
    return ENOENT;
  }
  return refreshFrom(path, status);
}

int TextFileCopy::refreshFrom(const std::string& path, const FileStatus& status) {
  if (status.regular && path == path_ && sameFile(status, status_)) return 0;
  path_.clear();
  readError_ = 0;
  if (status.directory) return EACCES;  // a directory does not open as a file
  return read(path, status);
}

int TextFileCopy::read(const std::string& path, const FileStatus& status) {
  InputFile file;
  if (int error = file.open(path); error != 0) return error;
  bytes_.clear();
  for (;;) {
    const std::size_t had = bytes_.size();
    bytes_.resize(had + kReadBlock);
    const std::size_t got = file.readBlock(bytes_.data() + had, kReadBlock);
    bytes_.resize(had + got);
    if (got < kReadBlock) break;
  }
  ++generation_;
  if (int error = file.error(); error != 0) {
    // Half a file is no copy: nothing of it is kept.
    bytes_.clear();
    lines_.clear();
    readError_ = error;
    return error;
  }
  findLines();
  if (status.regular && settled(status)) {
    path_ = path;
    status_ = status;
  }
  return 0;
}

// The lines as a TextReader reads them: the file ends at its first Ctrl-Z;
// a line ends at an LF, a CR before the LF is dropped (when it is among the
// first 256 characters), and a last line without an LF counts as it stands.
void TextFileCopy::findLines() {
  lines_.clear();
  std::size_t end = bytes_.size();
  if (const void* z = std::memchr(bytes_.data(), kCtrlZ, end))
    end = static_cast<std::size_t>(static_cast<const char*>(z) - bytes_.data());
  std::size_t begin = 0;
  while (begin < end) {
    const char* from = bytes_.data() + begin;
    const void* lf = std::memchr(from, '\n', end - begin);
    std::size_t size = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : end - begin;
    std::size_t kept = std::min(size, kLineLength + 1);
    if (lf != nullptr && kept > 0 && from[kept - 1] == '\r') --kept;
    lines_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(std::min(kept, kLineLength))});
    begin += size + (lf != nullptr ? 1 : 0);
  }
}

std::optional<std::string_view> TextFileCopy::line(int n) const {
  if (n < 1 || static_cast<std::size_t>(n) > lines_.size()) return std::nullopt;
  const Line& l = lines_[static_cast<std::size_t>(n - 1)];
  return std::string_view(bytes_.data() + l.begin, l.size);
}
