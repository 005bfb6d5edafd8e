// Writes a text to standard error as it is; a failed write is ignored
// (there is nowhere left to report it).
#pragma once

#include <string_view>

void writeStandardErrorText(std::string_view text);
