#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "common/directory_index.h"
#include "common/dos_path.h"
#include "common/env.h"

namespace {

constexpr std::size_t kChunk = 65536;      // written text buffered before a write
constexpr std::size_t kReadChunk = 16384;  // text read per call: a whole language file at once
constexpr std::size_t kLineLength = 255;   // characters of a line that count
constexpr char kCtrlZ = 0x1A;

}  // namespace

int syncDirectoryOf(std::string_view dosName) {
  std::string path = hostPath(dosName);
  std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int result = env().syncDirectory(directory);
  return result == -22 ? 0 : -result;  // EINVAL: the file system cannot force a directory
}

int ownFileState(std::string_view dosName) {
  if (dosName.empty()) return ENOENT;
  FileStatus st;
  if (!env().linkStatus(hostPath(dosName), st)) return ENOENT;
  if (st.symbolicLink) return kRefusedLink;
  if (st.directory) return EISDIR;
  if (!st.regular) return kRefusedOddFile;
  if (!st.ownedByUs) return kRefusedOtherOwner;
  if (st.links > 1) return kRefusedOtherNames;
  return 0;
}

InputFile::~InputFile() { close(); }

// The name as written is tried first, so that an exact hit costs the open
// alone; only a failed open resolves the name against the directory
// entries (hostPath) and tries the spelling found there.
int InputFile::open(std::string_view dosName) { return openAs(dosName, false); }
int InputFile::openOwn(std::string_view dosName) { return openAs(dosName, true); }

int InputFile::openAs(std::string_view dosName, bool own) {
  close();
  error_ = 0;
  if (dosName.empty()) return 2;
  std::string exact(dosName);
  std::replace(exact.begin(), exact.end(), '\\', '/');
  auto openName = [&](const std::string& name) {
    if (!own) return env().openForReading(name, regular_);
    regular_ = true;  // only a regular file is taken
    return env().open(name, OpenMode::readOwn);
  };
  int fd = openName(exact);
  if (fd < 0 && (!own || fd == -ENOENT || fd == -ENOTDIR)) {
    std::string resolved = spellingFromEntries(dosName);
    if (resolved != exact) fd = openName(resolved);
  }
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

void InputFile::fail(int errorNumber) {
  if (error_ == 0) error_ = errorNumber;
}

std::size_t InputFile::readBlock(char* buffer, std::size_t count) {
  if (!regular_) return read(buffer, count);
  if (error_ != 0) return 0;
  long n = env().read(fd_, buffer, count);
  if (n < 0) {
    fail(static_cast<int>(-n));
    return 0;
  }
  return static_cast<std::size_t>(n);
}

std::size_t InputFile::read(char* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count && error_ == 0) {
    long n = env().read(fd_, buffer + done, count - done);
    if (n < 0) fail(static_cast<int>(-n));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t InputFile::readAt(std::int64_t offset, char* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count && error_ == 0) {
    long n = env().readAt(fd_, offset + static_cast<std::int64_t>(done), buffer + done, count - done);
    if (n < 0) fail(static_cast<int>(-n));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void InputFile::seek(std::int64_t offset) {
  int result = env().seek(fd_, offset);
  if (result < 0) fail(-result);
}

bool InputFile::status(FileStatus& out) const { return fd_ >= 0 && env().fileStatus(fd_, out); }

int InputFile::writers() const { return fd_ >= 0 ? env().writersOf(fd_) : -EBADF; }

void InputFile::close() {
  if (fd_ >= 0) env().close(fd_);
  fd_ = -1;
  regular_ = false;
}

int TextReader::open(std::string_view dosName) {
  size_ = 0;
  ctrlZ_ = 0;
  pos_ = 0;
  ended_ = false;
  return file_.open(dosName);
}

int TextReader::openOwn(std::string_view dosName) {
  size_ = 0;
  ctrlZ_ = 0;
  pos_ = 0;
  ended_ = false;
  return file_.openOwn(dosName);
}

// Replaces the buffer with the next block of the file; readLine has taken
// what it needs of the previous one.
bool TextReader::fill() {
  pos_ = 0;
  size_ = 0;
  ctrlZ_ = 0;
  if (ended_ || !file_.isOpen()) return false;
  if (!buffer_) buffer_.reset(new char[kReadChunk]);
  size_ = file_.readBlock(buffer_.get(), kReadChunk);
  if (size_ < kReadChunk) ended_ = true;  // read stops short only at the end
  const void* ctrlZ = std::memchr(buffer_.get(), kCtrlZ, size_);
  ctrlZ_ = ctrlZ != nullptr ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.get()) : size_;
  return size_ > 0;
}

bool TextReader::atEnd() {
  if (pos_ >= size_ && !fill()) return true;
  return buffer_[pos_] == kCtrlZ;
}

// The part of the buffer from pos_ up to the next LF or Ctrl-Z (pos_ is
// inside the buffer, at or before its first Ctrl-Z).
TextReader::Span TextReader::nextSpan() const {
  const char* begin = buffer_.get() + pos_;
  const std::size_t available = ctrlZ_ - pos_;
  const char* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
  if (lineEnd != nullptr) return Span{begin, static_cast<std::size_t>(lineEnd - begin), true, false};
  // A Ctrl-Z ends the line too; it stays for atEnd() to see.
  return Span{begin, available, false, ctrlZ_ < size_};
}

bool TextReader::readLine(Text255& line) {
  std::string_view view;
  if (!readLine(view)) {
    line.clear();
    return false;
  }
  line.assign(view);
  return true;
}

bool TextReader::readLine(std::string_view& line) {
  static_assert(sizeof kept_ == kLineLength + 1);  // one more than a line keeps, to see a CR before the LF
  line = {};
  if (atEnd()) return false;
  const char* begin = kept_;
  std::size_t size = 0;
  bool newline = false;
  Span span = nextSpan();
  if (span.newline || span.ctrlZ) {  // the line lies whole in the block: seen where it is
    begin = span.begin;
    size = span.size;
    newline = span.newline;
    pos_ += span.size + (span.newline ? 1 : 0);
  } else {
    while (pos_ < size_ || fill()) {
      span = nextSpan();
      std::size_t taken = std::min(span.size, sizeof kept_ - size);
      std::memcpy(kept_ + size, span.begin, taken);
      size += taken;
      pos_ += span.size;
      if (span.ctrlZ) break;
      if (span.newline) {
        ++pos_;
        newline = true;
        break;
      }
    }
  }
  if (newline && size > 0 && begin[size - 1] == '\r') --size;  // beyond 256 the cut takes it anyway
  line = std::string_view(begin, std::min(size, kLineLength));
  return true;
}

bool TextReader::skipLines(long count) {
  for (long i = 0; i < count; ++i) {
    if (atEnd()) return false;
    while (pos_ < size_ || fill()) {
      Span span = nextSpan();
      pos_ += span.size;
      if (span.ctrlZ) break;
      if (span.newline) {
        ++pos_;
        break;
      }
    }
  }
  return true;
}

TextWriter::~TextWriter() {
  if (fd_ >= 0) {
    flush();
    env().close(fd_);
  }
}

void TextWriter::fail(int errorNumber) {
  if (error_ == 0) error_ = errorNumber;
}

int TextWriter::create(std::string_view dosName) { return openAs(dosName, OpenMode::create); }
int TextWriter::createFresh(std::string_view dosName) { return openAs(dosName, OpenMode::fresh); }
int TextWriter::append(std::string_view dosName) { return openAs(dosName, OpenMode::append); }
int TextWriter::appendOwn(std::string_view dosName) { return openAs(dosName, OpenMode::appendOwn); }

int TextWriter::openAs(std::string_view dosName, OpenMode mode) {
  close();
  if (dosName.empty()) return 2;
  int fd = env().open(hostPath(dosName), mode);
  if (mode == OpenMode::create || mode == OpenMode::fresh)
    forgetDirectories();  // a new name may have come into its directory
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

void TextWriter::write(std::string_view text) {
  if (error_ != 0) return;
  buffer_.append(text);
  if (buffer_.size() >= kChunk) flush();
}

void TextWriter::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void TextWriter::flush() {
  int error = writeAll(fd_, buffer_);
  buffer_.clear();
  if (error != 0) fail(error);
}

int TextWriter::truncate(std::uint64_t size) {
  if (fd_ < 0) return EBADF;
  flush();
  return error_ != 0 ? error_ : -env().truncateOpen(fd_, size);
}

int TextWriter::close() {
  if (fd_ < 0) return error_;
  flush();
  int fd = fd_;
  fd_ = -1;
  int result = env().close(fd);
  if (result < 0) fail(-result);
  return error_;
}

int TextWriter::closeDurably() {
  if (fd_ < 0) return error_;
  flush();
  int result = error_ != 0 ? 0 : env().sync(fd_);
  if (result < 0 && result != -22) {  // EINVAL: a device that cannot sync
    int fd = fd_;
    fd_ = -1;
    env().close(fd);
    fail(-result);
    return error_;
  }
  return close();
}
