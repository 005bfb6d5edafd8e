#include "tools/zelvmap/map_database.h"

#include "common/dos_path.h"
#include "common/env.h"
#include "common/installed_data.h"
#include "common/text.h"
#include "zelvanor/stations/database_loader.h"

namespace {

std::string shownDirectory(const std::string& prefix) { return prefix.empty() ? "." : prefix; }

std::string languageList(const MessageCatalog& messages) {
  std::string list;
  for (const std::string& code : listLanguages(messages)) list += " " + code;
  return list;
}

}  // namespace

std::variant<std::unique_ptr<MapDatabase>, MapDatabaseFailure> openMapDatabase(
    const std::optional<std::string>& directory, const std::optional<std::string>& language) {
  auto map = std::make_unique<MapDatabase>();
  map->settings.runMode = RunMode::commandLine;
  map->settings.arguments = {env().programPath()};
  const std::string prefix = toolDataDirectory(directory);
  map->settings.useDataDirectory(prefix);
  map->messages.dataDirectory = prefix;

  const MapDatabaseFailure noLanguage{"zelvmap: no language file Zelvanor.?? in " + shownDirectory(prefix) + "\n", 1};
  if (listLanguages(map->messages).empty()) return noLanguage;
  if (language) {
    LanguageChoice choice = selectLanguage(map->messages, *language);
    if (choice == LanguageChoice::noLanguageFile) return noLanguage;
    std::string wanted = upcased(*language).substr(0, 2);
    if (choice != LanguageChoice::matched && map->messages.currentLanguage.view() != wanted)
      return MapDatabaseFailure{
          "zelvmap: no language " + *language + "; languages:" + languageList(map->messages) + "\n", 2};
  } else if (selectLanguage(map->messages, "") == LanguageChoice::noLanguageFile) {
    return noLanguage;
  }
  if (!isNormalFile(map->settings.stnFileName.view()))
    return MapDatabaseFailure{"zelvmap: no Zelvanor.STN in " + shownDirectory(prefix) + "\n", 1};

  if (!loadStationDatabase(map->session)) return MapDatabaseFailure{map->output.take(), 1};
  return map;
}
