// The lines of one source text, as zelvanor itself would read them.
//
// Lines end at CR LF or at a lone LF; a Ctrl-Z byte ends the text. Lines
// that hold only blanks are left out. A line with a character problem of
// its decoding, one longer than 255 characters (zelvanor reads only that
// much) and one holding a control character are reported here and come
// back marked as reported, for the caller to pass over (knowing whose line
// it was).
#pragma once

#include <string>
#include <vector>

#include "tools/zelvcomp/diagnostics.h"
#include "tools/zelvcomp/source_encoding.h"

struct SourceLine {
  int number = 0;  // from 1
  std::string text;
  bool reported = false;  // bad, and already reported
};

std::vector<SourceLine> splitSourceLines(const std::string& fileName, const DecodedSource& source,
                                         Diagnostics& diagnostics);

// Splits a line at every comma; n commas give n + 1 fields.
std::vector<std::string> splitFields(const std::string& line);
