#include "tallymox/import_file.h"

#include <cerrno>

#include "common/dos_path.h"
#include "common/program_exit.h"
#include "tallymox/console.h"
#include "tallymox/shown_text.h"
#include "tell/import_script.h"

std::string importFileName(std::string_view savepfad, std::string_view searchKey) {
  if (searchKey.find_first_of("/\\") != std::string_view::npos || hasControlCharacter(searchKey)) return {};
  return directoryPrefix(savepfad) + std::string(searchKey) + ".IMP";
}

void openImportFile(TallyState& state, std::string_view title) {
  std::string name = importFileName(state.settings.savepfad, state.commandLine.searchKey);
  int error = name.empty() ? ENOENT : state.importFile.create(name);
  if (error != 0) {
    console::writeOwnLine("error: savedirectory not found.");
    console::tone();
    exitProgram(error);
  }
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
