/*
 * Works out where an installed program's data and language files lie, starting from the directory
 * of the running program. The data directory is given only to a program in the configured binary
 * directory, while the language directory follows the program into any prefix. toolDataDirectory
 * tries its candidates in order and falls back on the installed one.
 */
#include "common/installed_data.h"

#include <climits>
#include <cstdlib>

#include "common/dos_path.h"
#include "common/env.h"

#ifndef SUITE_DATA_DIR
#define SUITE_DATA_DIR "/usr/local/var/lib/zelvanor/"
#endif
#ifndef SUITE_BIN_DIR
#define SUITE_BIN_DIR "/usr/local/bin"
#endif
#ifndef SUITE_BIN_SUBDIR
#define SUITE_BIN_SUBDIR "bin"
#endif
#ifndef SUITE_LANGUAGE_SUBDIR
#define SUITE_LANGUAGE_SUBDIR "share/zelvanor"
#endif

namespace {

// The directory of the running program, without its final "/"; empty when
// the system does not tell.
std::string programDirectory() {
  std::string path = env().programPath();
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string_view installedDataDirectory() {
  std::string directory = programDirectory();
  if (directory.empty()) return {};
  char configured[PATH_MAX];
  // realpath resolves links in the configured directory, so the program's directory must equal the
  // resolved form; a directory that does not exist gives the empty result.
  if (::realpath(SUITE_BIN_DIR, configured) == nullptr || directory != configured) return {};
  return SUITE_DATA_DIR;
}

std::string installedLanguageDirectory() {
  std::string directory = programDirectory();
  const std::string_view bin = "/" SUITE_BIN_SUBDIR;
  // With the default names "/opt/z/bin" gives "/opt/z/share/zelvanor/", while "/bin" alone has no
  // prefix and gives "".
  if (directory.size() <= bin.size() || !directory.ends_with(bin)) return {};
  return directory.substr(0, directory.size() - bin.size()) + "/" SUITE_LANGUAGE_SUBDIR "/";
}

std::string toolDataDirectory(const std::optional<std::string>& directory) {
  if (directory) return directoryPrefix(*directory);
  for (const char* variable : {"ZELVDATA", "SPDIR"}) {
    std::optional<std::string> value = env().variable(variable);
    if (!value || value->empty()) continue;
    std::string candidate = directoryPrefix(*value);
    // A variable that is set but leads to no database is passed over, not reported.
    if (isNormalFile(candidate + "Zelvanor.STN")) return candidate;
  }
  // As zelvanor: the current directory, then the installed one.
  if (!isNormalFile("Zelvanor.STN")) {
    std::string installed(installedDataDirectory());
    if (isNormalFile(installed + "Zelvanor.STN")) return installed;
  }
  return {};
}
