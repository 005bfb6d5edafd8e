// The state of one run of tallymox, in one place: the settings, the open
// user database, the command line as read, today's date and the import
// script being written. Created by runTallymox and handed to each query.
#pragma once

#include <string>

#include "common/short_string.h"
#include "tallymox/script_file.h"
#include "tallymox/statistics_settings.h"
#include "tallymox/user_database.h"

struct Switches {
  bool showCalls = false;        // "p": the calls on the console
  bool writeImportFile = false;  // "f": an import script
  bool sortImportList = false;   // "s": the script's list sorted
};

enum class QueryForm { personal, myBbs, entryCount, syntax };

struct CommandLine {
  QueryForm form = QueryForm::syntax;
  Switches switches;
  std::string firstParameter;
  // The call or mailbox call searched for, a to z in capitals.
  Text255 searchKey;
};

struct TallyState {
  StatisticsSettings settings;
  UserDatabase users;
  CommandLine commandLine;
  std::string todayText;  // day.month.year, no leading zeros
  ScriptFile importFile;
  std::string importPath;  // where importFile goes once whole
};
