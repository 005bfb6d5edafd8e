#include "common/files.h"

#include <algorithm>
#include <string>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/program_exit.h"

namespace {

constexpr std::size_t kChunk = 65536;
constexpr char kCtrlZ = 0x1A;

}  // namespace

InputFile::~InputFile() { close(); }

// The name as written is tried first, so that an exact hit costs the open
// alone; only a failed open resolves the name against the directory
// entries (hostPath) and tries the spelling found there.
int InputFile::open(std::string_view dosName) {
  close();
  if (dosName.empty()) return 2;
  std::string exact(dosName);
  std::replace(exact.begin(), exact.end(), '\\', '/');
  int fd = env().open(exact, OpenMode::read);
  if (fd < 0) {
    std::string resolved = hostPath(dosName);
    if (resolved != exact) fd = env().open(resolved, OpenMode::read);
  }
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

std::size_t InputFile::read(char* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    long n = env().read(fd_, buffer + done, count - done);
    if (n < 0) fatalIoError(static_cast<int>(-n));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void InputFile::seek(std::int64_t offset) {
  int result = env().seek(fd_, offset);
  if (result < 0) fatalIoError(-result);
}

void InputFile::close() {
  if (fd_ >= 0) env().close(fd_);
  fd_ = -1;
}

int TextReader::open(std::string_view dosName) {
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  return file_.open(dosName);
}

bool TextReader::fill() {
  if (ended_ || !file_.isOpen()) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  std::size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  std::size_t n = file_.read(buffer_.data() + old, kChunk);
  buffer_.resize(old + n);
  if (n == 0) ended_ = true;
  return n > 0;
}

bool TextReader::atEnd() {
  if (pos_ >= buffer_.size() && !fill()) return true;
  return buffer_[pos_] == kCtrlZ;
}

bool TextReader::readLine(Text255& line) {
  line.clear();
  if (atEnd()) return false;
  std::string text;
  bool newline = false;
  for (;;) {
    if (pos_ >= buffer_.size() && !fill()) break;
    char c = buffer_[pos_];
    if (c == kCtrlZ) break;  // leave it: atEnd() sees it next
    ++pos_;
    if (c == '\n') {
      newline = true;
      break;
    }
    if (text.size() <= 255) text.push_back(c);  // one more, to see a CR before LF
  }
  if (newline && !text.empty() && text.back() == '\r') text.pop_back();
  line.assign(text);
  return true;
}

TextWriter::~TextWriter() {
  if (fd_ >= 0) {
    flush();
    env().close(fd_);
  }
}

int TextWriter::create(std::string_view dosName) { return openAs(dosName, false); }
int TextWriter::append(std::string_view dosName) { return openAs(dosName, true); }

int TextWriter::openAs(std::string_view dosName, bool append) {
  close();
  if (dosName.empty()) return 2;
  int fd = env().open(hostPath(dosName), append ? OpenMode::append : OpenMode::create);
  if (fd < 0) return -fd;
  fd_ = fd;
  return 0;
}

void TextWriter::write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kChunk) flush();
}

void TextWriter::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void TextWriter::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    long n = env().write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      buffer_.clear();
      fatalIoError(static_cast<int>(-n));
    }
    if (n == 0) {
      buffer_.clear();
      fatalIoError(5);
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void TextWriter::close() {
  if (fd_ < 0) return;
  flush();
  int fd = fd_;
  fd_ = -1;
  int result = env().close(fd);
  if (result < 0) fatalIoError(-result);
}

void TextWriter::closeDurably() {
  if (fd_ < 0) return;
  flush();
  int result = env().sync(fd_);
  if (result < 0 && result != -22) {  // EINVAL: a device that cannot sync
    int fd = fd_;
    fd_ = -1;
    env().close(fd);
    fatalIoError(-result);
  }
  close();
}
