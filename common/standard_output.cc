/*
 * Gathers output in one buffer for the whole process and hands it to descriptor 1 in blocks. The
 * first error stays in firstError and stops later writes and flushes.
 */
#include "common/standard_output.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/charset.h"
#include "common/cp437.h"
#include "common/env.h"

namespace {

std::string buffer;
int firstError = 0;  // the first failed write
bool unicode = false;  // code page 437 shown as UTF-8
constexpr std::size_t kLimit = 65536;

}  // namespace

void showCodePage437OnTerminal() { unicode = isatty(1) == 1 && localeIsUtf8(); }

void writeStandardOutput(std::string_view text) {
  if (firstError != 0) return;
  if (unicode) buffer.append(cp437ToUtf8(text));
  else buffer.append(text);
  // Checked after the append, so the buffer can pass the limit: 65,000 bytes held and 1,000 added
  // go out as 66,000.
  if (buffer.size() >= kLimit) flushStandardOutput();
}

void writeStandardOutputLine(std::string_view text) {
  writeStandardOutput(text);
  writeStandardOutput("\r\n");
}

int flushStandardOutput() {
  if (firstError != 0 || buffer.empty()) return firstError;
  firstError = writeAll(1, buffer);
  buffer.clear();
  return firstError;
}

int standardOutputError() { return firstError; }

void exitProgram(int code) {
  int error = flushStandardOutput();
  std::exit(error != 0 ? error : code);
}
