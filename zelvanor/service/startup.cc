// Start-up of zelvanor: data directory, start-up language, the attempt to
// stay resident beside the host, the banner, then the command line.
#include "zelvanor/service/startup.h"

#include <cerrno>
#include <optional>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/installed_data.h"
#include "common/standard_output.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/service/command_line.h"
#include "zelvanor/service/data_directory.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/service/json_query.h"
#include "zelvanor/service/resident_loop.h"

// The objects are declared before the sessions built on them, so they outlive both. The order of
// steps matters: the catalogue needs the data directory before a language can be selected, and
// messages must be readable before either run mode starts.
int runZelvanor(int argc, char** argv) {
  // What the program works on; one of each, alive until the program ends.
  Settings settings;
  MessageCatalog messages;
  StationDatabase database;
  StandardOutput standardOutput;
  Conversation conversation;
  // Argument 0 is the program path, so the first word typed is argument 1 and a size of 1 means no
  // words at all.
  settings.arguments.push_back(env().programPath());
  for (std::string& word : splitArguments(argc, argv)) settings.arguments.push_back(std::move(word));
  // Taken before the directory search and the banner, so neither writes anything ahead of the JSON
  // query.
  if (settings.arguments.size() >= 2 && settings.arguments[1] == "--json")
    return runJsonQuery(settings, messages, database, conversation);

  if (int code = findDataDirectory(settings, standardOutput); code != 0) return code;
  messages.dataDirectory = settings.dataDirectory;
  if (selectLanguage(messages, "") == LanguageChoice::noLanguageFile) return noLanguageFile(standardOutput);
  if (messages.readError != 0) return messages.readError;
  if (settings.arguments.size() == 1) {
    HostLink host;
    Session resident{settings, messages, database, host, conversation, &host};
    HostHandlers handlers{[&resident] { return handleConnect(resident); },
                          [&resident](std::string_view line) { return handleInputLine(resident, line); }, {}, {}};
    // Set before attaching, so that handlers run in resident mode, where a database load holds its
    // records in memory. If attaching fails, the block ends, the link goes away and the start
    // continues on the command line, which sets the mode again below.
    settings.runMode = RunMode::resident;
    if (host.attach(std::move(handlers))) return stayResident(resident);
  }

  Session session{settings, messages, database, standardOutput, conversation};
  standardOutput.writeLine("");
  standardOutput.writeLine(bannerLine());
  standardOutput.writeLine("");
  settings.runMode = RunMode::commandLine;
  return dispatchCommandLine(session);
}
