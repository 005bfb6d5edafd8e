#include "zelvanor/core/banner.h"

std::string bannerLine() { return "Zelvanor 1.0 (" __DATE__ ")"; }
