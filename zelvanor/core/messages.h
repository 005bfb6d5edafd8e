// Numbered messages of the current language and the choice of language.
//
// messageText reads the language file dataDirectory + "Zelvanor." +
// currentLanguage anew for every call (an edited file takes effect with the
// next message); line n is message n, anything else is the missing-text
// marker. selectLanguage sets currentLanguage and defaultLanguage from a
// key through Zelvanor.SPK (an empty key: the LANGUAGE line of rundat.zub)
// and ends the program with exit code 3 when no language file exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"

Text255 messageText(int n);
bool selectLanguage(std::string_view key);
std::vector<std::string> listLanguages();
void storeDefaultLanguage();
