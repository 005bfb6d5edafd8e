/*
 * Writes the rest again after a partial write, and stops at zero or less.
 */
#include "tools/zelvmap/standard_error.h"

#include "common/env.h"

void writeStandardErrorText(std::string_view text) {
  while (!text.empty()) {
    long n = env().write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}
