// The lines of one source text file, as zelvanor itself would read them.
//
// Lines end at CR LF or at a lone LF; a Ctrl-Z byte ends the file. Lines
// that hold only blanks are left out. A line longer than 255 characters
// (zelvanor reads only that much) or one holding a control character is
// reported and left out too, so the caller never sees it. A file that
// cannot be opened is reported and gives no result; a read error on an
// open file ends the program (the file layer's rule).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/zelvcomp/diagnostics.h"

struct SourceLine {
  int number = 0;  // from 1
  std::string text;
};

std::optional<std::vector<SourceLine>> readSourceLines(const std::string& fileName,
                                                       Diagnostics& diagnostics);

// Splits a line at every comma; n commas give n + 1 fields.
std::vector<std::string> splitFields(const std::string& line);
