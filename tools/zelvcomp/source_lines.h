// The lines of one source text, as zelvanor itself would read them.
//
// Lines end at CR LF or at a lone LF; a Ctrl-Z byte ends the text. Lines
// that hold only blanks are left out. A line with a character problem of
// its decoding, one longer than 255 characters (zelvanor reads only that
// much) and one holding a control character come back with that problem,
// for the caller to report in line order with the others and to pass over
// (knowing whose line it was). Pure.
#pragma once

#include <string>
#include <vector>

#include "tools/zelvcomp/source_encoding.h"

struct SourceLine {
  int number = 0;  // from 1
  std::string text;
  std::string problem;  // why the line cannot be taken at all; empty when it can
};

std::vector<SourceLine> splitSourceLines(const DecodedSource& source);

// Splits a line at every comma; n commas give n + 1 fields.
std::vector<std::string> splitFields(const std::string& line);
