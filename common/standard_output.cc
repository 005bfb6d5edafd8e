#include "common/standard_output.h"

#include <unistd.h>

#include <string>

#include "common/charset.h"
#include "common/cp437.h"
#include "common/env.h"

namespace {

std::string buffer;
int firstError = 0;  // the first failed write
bool unicode = false;  // code page 437 shown as UTF-8
constexpr std::size_t kLimit = 65536;

int writeAll(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    long n = env().write(1, text.data() + done, text.size() - done);
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) return 5;  // EIO: nothing more can be written
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

void showCodePage437OnTerminal() { unicode = isatty(1) == 1 && localeIsUtf8(); }

void writeStandardOutput(std::string_view text) {
  if (firstError != 0) return;
  if (unicode) buffer.append(cp437ToUtf8(text));
  else buffer.append(text);
  if (buffer.size() >= kLimit) flushStandardOutput();
}

void writeStandardOutputLine(std::string_view text) {
  writeStandardOutput(text);
  writeStandardOutput("\r\n");
}

int flushStandardOutput() {
  if (firstError != 0 || buffer.empty()) return firstError;
  firstError = writeAll(buffer);
  buffer.clear();
  return firstError;
}

int standardOutputError() { return firstError; }

