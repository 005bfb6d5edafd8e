// Where zelvanor's data lies: the search of the data directory.
#include "zelvanor/service/data_directory.h"

#include <cerrno>
#include <optional>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/standard_output.h"
#include "zelvanor/core/session_objects.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// A directory prefix from the environment: a separator is appended unless
// it ends in one; a lone separator (and so an unset value) means the
// current directory, the empty prefix.
std::string normalisedCandidate(std::optional<std::string> value) {
  std::string candidate = value.value_or("");
  if (candidate.empty() || !isSeparator(candidate.back())) candidate += '/';
  if (candidate.size() == 1) candidate.clear();
  return candidate;
}

// The program's own directory: its path cut after the last separator before
// the final character; empty when there is none.
std::string programDirectory(const Settings& settings) {
  std::string path = settings.arguments.empty() ? env().programPath() : settings.arguments[0];
  for (std::size_t i = path.size() >= 2 ? path.size() - 1 : 0; i-- > 0;)
    if (isSeparator(path[i])) return path.substr(0, i + 1);
  return {};
}

// Every place the station file was looked for, for the message when none
// holds it: the first one that could not be examined names the cause
// (a directory that cannot be searched, say), else the first one tried.
struct SearchTrail {
  std::string firstTried;
  std::string firstCause;  // "PATH: REASON"
  bool holds(const std::string& candidate) {
    std::string name = candidate + "Zelvanor.STN";
    int error = normalFileError(name);
    if (error == 0) return true;
    std::string cause = name + ": " + fileErrorText(error);
    if (firstTried.empty()) firstTried = cause;
    if (firstCause.empty() && error != ENOENT) firstCause = cause;
    return false;
  }
  std::string cause() const { return firstCause.empty() ? firstTried : firstCause; }
};

void writeCause(const std::string& cause) {
  std::string line = "zelvanor: " + cause + "\n";
  env().write(2, line.data(), line.size());
}

// The fixed text and exit code of a missing file, and one line on standard
// error with the path and the reason.
int missingFile(Output& output, std::string_view text, const std::string& cause, int code) {
  output.writeLine("\x07" + std::string(text));
  flushStandardOutput();
  writeCause(cause);
  return code;
}

}  // namespace

int findDataDirectory(Settings& settings, Output& output, std::optional<std::string_view> installedDirectory) {
  settings.useDataDirectory("");
  SearchTrail trail;
  std::optional<std::string> found;
  for (const char* variable : {"ZELVDATA", "SPDIR"}) {
    std::string candidate = normalisedCandidate(env().variable(variable));
    if (trail.holds(candidate)) {
      found = candidate;
      break;
    }
  }
  if (!found) {
    std::string candidate = programDirectory(settings);
    if (trail.holds(candidate)) found = candidate;
  }
  if (!found) {
    // The current directory; only here must the link file be beside it.
    if (trail.holds("")) {
      if (int error = normalFileError("Zelvanor.LNK"); error != 0)
        return missingFile(output, "Zelvanor.LNK nicht gefunden!", "Zelvanor.LNK: " + fileErrorText(error), 2);
      found = "";
    } else if (std::string installed(installedDirectory.value_or(installedDataDirectory()));
               !installed.empty() && trail.holds(installed)) {
      found = installed;
    } else {
      return missingFile(output, "Zelvanor.STN nicht gefunden!", trail.cause(), 1);
    }
  }
  settings.useDataDirectory(*found);
  return 0;
}
