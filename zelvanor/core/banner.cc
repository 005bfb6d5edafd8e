#include "zelvanor/core/banner.h"

// A reproducible build names the date of its sources (SOURCE_DATE_EPOCH,
// passed in by the build as ZELVANOR_BUILD_DATE), else the day it is built.
#ifdef ZELVANOR_BUILD_DATE
std::string bannerLine() { return "Zelvanor 1.0 (" ZELVANOR_BUILD_DATE ")"; }
#else
std::string bannerLine() { return "Zelvanor 1.0 (" __DATE__ ")"; }
#endif
