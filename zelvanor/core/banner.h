// The banner line of zelvanor: program name, version and build date. The
// command line prints it before every answer, the dialogue at connect.
#pragma once

#include <string>

std::string bannerLine();
