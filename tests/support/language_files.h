// Generated language files: line n reads "<code><n>", so an answer shows
// by number which message it printed and in which language.
#pragma once

#include <map>
#include <string>

#include "tests/support/temp_dir.h"

// `count` lines ended with CR LF; `lines` gives some lines another text.
std::string languageFile(const std::string& code, int count, const std::map<int, std::string>& lines = {});

// 237 lines whose messages 10, 11 and 14 carry a number ("<code>10 [n]
// end") and 43 two texts ("<code>43 [a] and [b]"), as the load errors fill
// them.
std::string placeholderLanguage(const std::string& code);
// Writes <dir>/<sub>Zelvanor.<code> with placeholderLanguage(code).
void writeLanguage(const TempDir& dir, const std::string& code, const std::string& sub = "");

// The command-line help in a generated language: <code>66 .. <code>76 as
// lines, then an empty line.
std::string helpText(const std::string& code);
