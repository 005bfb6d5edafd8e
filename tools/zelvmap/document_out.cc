/*
 * Empties the text to file descriptor 1 piece by piece, and keeps the first error so that later
 * pieces are dropped rather than written after a gap.
 */
#include "tools/zelvmap/document_out.h"

#include "common/env.h"
#include "common/standard_output.h"

void DocumentOut::writeOut() {
  if (error_ == 0) error_ = flushStandardOutput();
  if (error_ == 0) error_ = writeAll(1, text);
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
