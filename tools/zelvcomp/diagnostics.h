// Diagnostics of the compiler: lines on standard error.
//
// `reportProblem` writes "FILE:LINE: reason" (or "FILE: reason" for line 0)
// and counts it; the compiler refuses to write a database once anything was
// reported. A note tells what the compiler did for the sysop (a source
// converted, for example) and is no problem. Writing to standard error
// never fails the program.
#pragma once

#include <string>
#include <string_view>

class Diagnostics {
 public:
  void reportProblem(std::string_view file, int line, std::string_view reason);
  // "FILE:LINE: note: text" (or "FILE: note: text"), not counted.
  void note(std::string_view file, int line, std::string_view text);
  int problemCount() const { return count_; }

 private:
  int count_ = 0;
};

// Writes a text to standard error as it stands.
void writeStandardError(std::string_view text);
