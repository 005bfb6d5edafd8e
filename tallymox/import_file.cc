/*
 * Builds the script's name from the search key, opens the scratch file behind state.importFile,
 * and later puts it in place or drops it. openImportFile must come first: it stores
 * state.importPath, the name finishImportFile renames to, and a query writes its own lines and
 * then writeScriptEnd in between. Failures pass through scriptError, which reports them and hands
 * the errno back as the exit code.
 */
#include "tallymox/import_file.h"

#include <cerrno>
#include <cstring>

#include "common/dos_path.h"
#include "common/env.h"
#include "tallymox/console.h"
#include "tallymox/shown_text.h"
#include "common/import_script.h"

namespace {

// The console's line and the tone; `causePath`, when given, also goes to
// standard error with the reason. Gives the exit code back.
int scriptError(std::string_view text, int exitCode, const std::string& causePath = "") {
  console::writeOwnLine(text);
  console::tone();
  if (!causePath.empty()) reportFileError(causePath, exitCode);
  return exitCode;
}

bool isDirectory(const std::string& hostName) {
  FileStatus status;
  return env().status(hostName, status) && status.directory;
}

}  // namespace

std::string importFileName(std::string_view savepfad, std::string_view searchKey) {
  // Only the key is tested, since savepfad may well hold separators of its own. The empty result
  // is the sign of a refused key.
  if (searchKey.find_first_of("/\\") != std::string_view::npos || hasControlCharacter(searchKey)) return {};
  return directoryPrefix(savepfad) + std::string(searchKey) + ".IMP";
}

int openImportFile(TallyState& state, std::string_view title) {
  std::string name = importFileName(state.settings.savepfad, state.commandLine.searchKey);
  if (name.empty()) return scriptError("error: savedirectory not found.", ENOENT);
  // The name surely ends in the four characters ".IMP" here, so "DL1ABC.IMP" is cut to "DL1ABC"
  // and becomes "DL1ABC.$TM".
  std::string scratch = hostPath(name.substr(0, name.size() - 4) + ".$TM");
  if (int error = state.importFile.create(scratch); error != 0) {
    std::size_t slash = scratch.rfind('/');
    // "out/DL1ABC.$TM" gives "out", "/DL1ABC.$TM" gives "/", and a name without a slash gives ".".
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : scratch.substr(0, slash);
    // The directory is examined only after create has failed, to choose the message; the exit code
    // stays the errno of create.
    if (!isDirectory(directory)) return scriptError("error: savedirectory not found.", error, directory);
    return scriptError("error: script " + scratch + " cannot be created: " + errorText(error), error);
  }
  state.importPath = hostPath(name);
  const StatisticsSettings& settings = state.settings;
  if (state.commandLine.firstParameter == "b")
    state.importFile.writeLine(script::sendWithLifetime(settings.savename, settings.lifetime, title));
  else
    state.importFile.writeLine(script::sendWithLifetime(settings.sysop, "1", title));
  return 0;
}

void writeScriptEnd(TallyState& state) {
  state.importFile.writeLine(script::kBodyEnd);
  state.importFile.writeLine(script::importDelete(std::string(state.commandLine.searchKey.view()) + ".imp"));
}

int finishImportFile(TallyState& state) {
  std::optional<ScriptFailure> failure = state.importFile.finish(state.importPath);
  if (failure) return scriptError("error: " + failure->what + ": " + std::strerror(failure->error), failure->error);
  return 0;
}

void dropImportFile(TallyState& state) { state.importFile.drop(); }
