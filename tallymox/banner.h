// The banner line of tallymox: name, version and date of this release.
// Shown at start and written into the MyBBS list script.
#pragma once

#include <string_view>

inline constexpr std::string_view kBannerLine = "tallymox 1.0 - user statistics of the mailbox (01.03.2025)";
