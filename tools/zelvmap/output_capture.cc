/*
 * Swaps in an Env that forwards to the one before it but gathers the bytes for descriptor 1 in a
 * string. The constructor flushes and installs it; take() flushes again and moves the string out;
 * finish() takes a last time, puts the inner Env back and deletes the forwarder. A null impl_
 * marks the capture as finished, and take() and finish() then give an empty string.
 */
#include "tools/zelvmap/output_capture.h"

#include "common/env.h"
#include "common/standard_output.h"

// Passes every call to the Env underneath except writes to standard output.
class OutputCapture::Impl final : public Env {
 public:
  // Held by reference: the inner Env must outlive the capture, since finish() installs it again.
  explicit Impl(Env& inner) : inner_(inner) {}

  int open(const std::string& path, OpenMode mode) override { return inner_.open(path, mode); }
  int openForReading(const std::string& path, bool& regular) override { return inner_.openForReading(path, regular); }
  long read(int fd, char* buffer, std::size_t count) override { return inner_.read(fd, buffer, count); }
  long write(int fd, const char* buffer, std::size_t count) override {
    if (fd != 1) return inner_.write(fd, buffer, count);
    captured.append(buffer, count);
    // The full count, so that the caller sees a complete write and has nothing left to retry.
    return static_cast<long>(count);
  }
  int seek(int fd, std::int64_t offset) override { return inner_.seek(fd, offset); }
  int sync(int fd) override { return inner_.sync(fd); }
  int syncDirectory(const std::string& path) override { return inner_.syncDirectory(path); }
  int close(int fd) override { return inner_.close(fd); }
  bool status(const std::string& path, FileStatus& out) override { return inner_.status(path, out); }
  int statusError(const std::string& path) override { return inner_.statusError(path); }
  bool fileStatus(int fd, FileStatus& out) override { return inner_.fileStatus(fd, out); }
  int truncate(const std::string& path, std::uint64_t size) override { return inner_.truncate(path, size); }
  int lockExclusive(const std::string& path) override { return inner_.lockExclusive(path); }
  int writersOf(int fd) override { return inner_.writersOf(fd); }
  std::vector<std::string> listDirectory(const std::string& path) override { return inner_.listDirectory(path); }
  int rename(const std::string& from, const std::string& to) override { return inner_.rename(from, to); }
  int remove(const std::string& path) override { return inner_.remove(path); }
  int setModifiedTime(const std::string& path, std::int64_t seconds) override {
    return inner_.setModifiedTime(path, seconds);
  }
  std::optional<std::string> variable(const char* name) override { return inner_.variable(name); }
  std::string programPath() override { return inner_.programPath(); }
  std::int64_t freeMemory() override { return inner_.freeMemory(); }

  Env& inner() { return inner_; }
  std::string captured;

 private:
  Env& inner_;
};

OutputCapture::OutputCapture() {
  flushStandardOutput();  // what was written before belongs to the program's own output
  impl_ = new Impl(env());
  setEnv(impl_);
}

OutputCapture::~OutputCapture() {
  if (impl_ != nullptr) finish();
}

std::string OutputCapture::take() {
  if (impl_ == nullptr) return {};
  // Bytes still buffered would otherwise turn up in a later take().
  flushStandardOutput();
  std::string bytes = std::move(impl_->captured);
  // A moved-from string has unspecified contents; the next capture must start empty.
  impl_->captured.clear();
  return bytes;
}

std::string OutputCapture::finish() {
  if (impl_ == nullptr) return {};
  // Taken while the forwarder is still installed, so that the flush lands in the capture.
  std::string bytes = take();
  setEnv(&impl_->inner());
  delete impl_;
  // Makes a second finish(), or the destructor after it, do nothing.
  impl_ = nullptr;
  return bytes;
}
