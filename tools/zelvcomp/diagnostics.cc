/*
 * Builds each message as one text and hands it to standard error in a single call. Problems and
 * notes share that path, but a problem also raises the count that makes buildDatabase withhold its
 * result.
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
  writeAll(2, text);  // when that fails there is nowhere left to complain to
}
