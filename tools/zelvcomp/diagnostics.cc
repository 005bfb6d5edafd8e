/*
 * Both reports share one formatter, so problems and notes differ only in the "note: " prefix and
 * in whether the count rises.
 */
#include "tools/zelvcomp/diagnostics.h"

#include "common/env.h"
#include "common/text.h"

namespace {

void writeDiagnostic(std::string_view file, int line, std::string_view text) {
  std::string out(file);
  if (line > 0) out += ":" + decimal(line);
  out += ": ";
  out += text;
  out += "\n";
  writeStandardError(out);
}

}  // namespace

void Diagnostics::reportProblem(std::string_view file, int line, std::string_view reason) {
  writeDiagnostic(file, line, reason);
  ++count_;
}

void Diagnostics::note(std::string_view file, int line, std::string_view text) {
  writeDiagnostic(file, line, "note: " + std::string(text));
}

void writeStandardError(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the rest is offered again.
    long n = env().write(2, text.data() + done, text.size() - done);
    if (n <= 0) return;  // nowhere left to complain to
    done += static_cast<std::size_t>(n);
  }
}
