#include "tallymox/import_file.h"

#include <cerrno>

#include "common/dos_path.h"
#include "common/program_exit.h"
#include "tallymox/console.h"
#include "tallymox/shown_text.h"
#include "common/import_script.h"

namespace {

// The script being written: its scratch and its own name, and the fatal
// hook that was in place before.
std::string scratchName;
std::string scriptName;
FatalHook previousHook = nullptr;

void endScratch() {
  scratchName.clear();
  scriptName.clear();
  setFatalHook(previousHook);
}

void eraseScratchAndEnd(int errorNumber) {
  eraseFile(scratchName);
  endScratch();
  fatalIoError(errorNumber);
}

}  // namespace

std::string importFileName(std::string_view savepfad, std::string_view searchKey) {
  if (searchKey.find_first_of("/\\") != std::string_view::npos || hasControlCharacter(searchKey)) return {};
  return directoryPrefix(savepfad) + std::string(searchKey) + ".IMP";
}

void openImportFile(TallyState& state, std::string_view title) {
  std::string name = importFileName(state.settings.savepfad, state.commandLine.searchKey);
  std::string scratch = name.empty() ? name : name.substr(0, name.size() - 4) + ".$TM";
  int error = name.empty() ? ENOENT : state.importFile.create(scratch);
  if (error != 0) {
    console::writeOwnLine("error: savedirectory not found.");
    console::tone();
    exitProgram(error);
  }
  scratchName = scratch;
  scriptName = name;
  previousHook = setFatalHook(eraseScratchAndEnd);
  const StatisticsSettings& settings = state.settings;
  if (state.commandLine.firstParameter == "b")
    state.importFile.writeLine(script::sendWithLifetime(settings.savename, settings.lifetime, title));
  else
    state.importFile.writeLine(script::sendWithLifetime(settings.sysop, "1", title));
}

void writeScriptEnd(TallyState& state) {
  state.importFile.writeLine(script::kBodyEnd);
  state.importFile.writeLine(script::importDelete(std::string(state.commandLine.searchKey.view()) + ".imp"));
}

void finishImportFile(TallyState& state) {
  state.importFile.closeDurably();
  if (int error = renameFile(scratchName, scriptName)) fatalIoError(error);
  endScratch();
}

void dropImportFile(TallyState& state) {
  state.importFile.close();
  eraseFile(scratchName);
  endScratch();
}
