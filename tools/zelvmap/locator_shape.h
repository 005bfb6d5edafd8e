// Whether a station's locator can be placed on the map: exactly six
// characters in the Maidenhead ranges (field letters A-R, square digits,
// subsquare letters A-X, either case). zelvanor converts any six
// characters; the map draws only these. Pure; cannot fail.
#pragma once

#include <string_view>

bool isUsableLocator(std::string_view locator);
