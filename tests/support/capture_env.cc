/*
 * Collects the bytes written to fd 1 in a string and passes other descriptors on to the real Env.
 */
#include "tests/support/capture_env.h"

#include "common/standard_output.h"

CaptureEnv::CaptureEnv() { setEnv(this); }
CaptureEnv::~CaptureEnv() {
  // Must come before setEnv(nullptr), so that text still buffered reaches this object's write().
  flushStandardOutput();
  setEnv(nullptr);
}

long CaptureEnv::write(int fd, const char* buffer, std::size_t count) {
  if (fd != 1) return Env::write(fd, buffer, count);
  captured_.append(buffer, count);
  return static_cast<long>(count);
}

std::int64_t CaptureEnv::freeMemory() { return fakeFreeMemory >= 0 ? fakeFreeMemory : Env::freeMemory(); }

std::string CaptureEnv::take() {
  flushStandardOutput();
  std::string out;
  out.swap(captured_);
  return out;
}
