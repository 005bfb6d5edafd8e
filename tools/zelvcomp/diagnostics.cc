#include "tools/zelvcomp/diagnostics.h"

#include "common/env.h"
#include "common/text.h"

void Diagnostics::reportProblem(std::string_view file, int line, std::string_view reason) {
  std::string text(file);
  if (line > 0) text += ":" + decimal(line);
  text += ": ";
  text += reason;
  text += "\n";
  writeStandardError(text);
  ++count_;
}

void writeStandardError(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    long n = env().write(2, text.data() + done, text.size() - done);
    if (n <= 0) return;  // nowhere left to complain to
    done += static_cast<std::size_t>(n);
  }
}
