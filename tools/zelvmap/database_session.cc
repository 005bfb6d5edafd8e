/*
 * Sets up the program's global state for a command-line run and loads the station database into
 * it. openDatabase fixes the data directory, then the language, then checks for the station file
 * and loads it, stopping at the first step that fails. Success is an empty result; a failure
 * carries the text to show and a number, 2 for an unknown language and 1 for the rest.
 */
#include "tools/zelvmap/database_session.h"

#include "common/dos_path.h"
#include "common/env.h"
#include "common/installed_data.h"
#include "common/text.h"
#include "tools/zelvmap/output_capture.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/stations/database_loader.h"

namespace {

std::string dataDirectoryFor(const std::optional<std::string>& directory) {
  // A directory given outright wins and is not searched for the file here; openDatabase reports it
  // when the file is missing.
  if (directory) return directoryPrefix(*directory);
  for (const char* variable : {"ZELVDATA", "SPDIR"}) {
    std::optional<std::string> value = env().variable(variable);
    // An empty variable counts as unset. One whose directory lacks the file is passed over too: if
    // ZELVDATA has no Zelvanor.STN but SPDIR has, SPDIR's is used.
    if (!value || value->empty()) continue;
    std::string candidate = directoryPrefix(*value);
    if (isNormalFile(candidate + "Zelvanor.STN")) return candidate;
  }
  // As zelvanor: the current directory, then the installed one.
  if (!isNormalFile("Zelvanor.STN")) {
    std::string installed(installedDataDirectory());
    if (isNormalFile(installed + "Zelvanor.STN")) return installed;
  }
  // An empty prefix stands for the current directory. It is also the result when no place has the
  // file, so the failure message then shows ".".
  return {};
}

std::string shownDirectory(const std::string& prefix) { return prefix.empty() ? "." : prefix; }

std::string languageList() {
  std::string list;
  // Each code brings its own leading space, so the list fits straight after "languages:".
  for (const std::string& code : listLanguages()) list += " " + code;
  return list;
}

}  // namespace

std::optional<SessionFailure> openDatabase(const std::optional<std::string>& directory,
                                           const std::optional<std::string>& language) {
  // Comes before the assignments below, so that they are made on the reset state.
  resetZelvanor();
  zelvanor.runMode = RunMode::commandLine;
  zelvanor.arguments = {env().programPath()};
  const std::string prefix = dataDirectoryFor(directory);
  zelvanor.dataDirectory = prefix;
  zelvanor.stnFileName = prefix + "Zelvanor.STN";
  zelvanor.lnkFileName = prefix + "Zelvanor.LNK";

  // selectLanguage would end the program when no language file exists.
  if (listLanguages().empty())
    return SessionFailure{"zelvmap: no language file Zelvanor.?? in " + shownDirectory(prefix) + "\n", 1};
  if (language) {
    bool matched = selectLanguage(*language);
    // A request that did not match still passes when its first two letters, in capitals, name the
    // language now current: "english" is compared as "EN".
    std::string wanted = upcased(*language).substr(0, 2);
    if (!matched && zelvanor.currentLanguage.view() != wanted)
      return SessionFailure{"zelvmap: no language " + *language + "; languages:" + languageList() + "\n", 2};
  } else {
    selectLanguage("");
  }
  if (!isNormalFile(zelvanor.stnFileName.view()))
    return SessionFailure{"zelvmap: no Zelvanor.STN in " + shownDirectory(prefix) + "\n", 1};

  // Catches what the loader prints, so that its message can be returned as the failure text. After
  // a successful load the captured text is dropped.
  OutputCapture capture;
  bool loaded = loadStationDatabase();
  std::string message = capture.finish();
  if (!loaded) return SessionFailure{message, 1};
  return std::nullopt;
}
