// The command line of zelvlive:
//   zelvlive [DIR] --call OWNCALL [--days N] [--proc DIR] [--mheard FILE]
//            [--routes FILE] [--json]
// and --help or --version alone. parseLiveOptions gives the options or the
// reason they are wrong: an unknown option, an option without its value, a
// second DIR, no --call or one that is no callsign, days outside 1 to 3650.
// Pure; cannot fail.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

inline constexpr const char* kDefaultProcDirectory = "/proc/net";

struct LiveOptions {
  std::optional<std::string> directory;
  std::string ownCall;  // normal form
  int days = 7;
  std::string procDirectory = kDefaultProcDirectory;
  std::optional<std::string> heardList;
  std::optional<std::string> routesListing;
  bool json = false;
  bool help = false;
  bool version = false;
};

struct LiveOptionsError {
  std::string reason;
};

std::variant<LiveOptions, LiveOptionsError> parseLiveOptions(const std::vector<std::string>& arguments);

extern const char* const kZelvliveHelp;
