#include "tools/zelvmap/document_out.h"

#include "common/env.h"
#include "common/standard_output.h"

void DocumentOut::writeOut() {
  if (error_ == 0) error_ = flushStandardOutput();
  std::string_view rest = text;
  while (error_ == 0 && !rest.empty()) {
    long n = env().write(1, rest.data(), rest.size());
    if (n < 0) error_ = static_cast<int>(-n);
    else if (n == 0) error_ = 5;  // EIO: nothing more can be written
    else rest.remove_prefix(static_cast<std::size_t>(n));
  }
  text.clear();
}

int DocumentOut::finish() {
  if (streaming_) writeOut();
  return error_;
}

void writeStandardErrorText(std::string_view text) {
  while (!text.empty()) {
    long n = env().write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}
