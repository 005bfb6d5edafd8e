// Numbered messages of the current language and the choice of language.
//
// messageText gives line n of the language file dataDirectory + "Zelvanor."
// + currentLanguage, or, when the data directory has none of that code, of
// the one shipped with the programs (installedLanguageDirectory), from a
// copy in memory that one status call per message checks against the file
// (a few more while the data directory lacks it; an edited or added file
// takes effect with the next message);
// anything else, and a file that cannot be opened, gives the missing-text
// marker "Text Missing at " + the data directory's file name. The language
// searches below (listLanguages, the fallback of selectLanguage) take the
// data directory's files first, then the shipped codes it lacks.
//
// selectLanguage sets currentLanguage and defaultLanguage from a key through
// Zelvanor.SPK (an empty key: the LANGUAGE line of rundat.zub); true only
// when the key matched a line of Zelvanor.SPK. A key with "?" or "*" counts
// as empty; a code with "/" or "\" names no file. When no language file
// exists it ends the program with exit code 3 (command-line mode) or raises
// fatalIoError(ENOENT) (resident mode).
//
// listLanguages: the codes of the "Zelvanor.??" files, in search order.
// storeDefaultLanguage: currentLanguage becomes the first line of
// Zelvanor.SPK, the other lines kept (through Zelvanor.TMP, forced to disk,
// a rename and its directory forced); an SPK that exists but cannot be read
// stays. Gives "PATH: reason" when the choice could not be stored (for the
// caller to tell the sysop), empty when it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"

Text255 messageText(int n);
bool selectLanguage(std::string_view key);
std::vector<std::string> listLanguages();
std::string storeDefaultLanguage();
