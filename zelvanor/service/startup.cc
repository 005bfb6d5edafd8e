// Start-up of zelvanor: data directory, start-up language, the attempt to
// stay resident beside the host, the banner, then the command line.
#include "zelvanor/service/startup.h"

#include <cerrno>
#include <optional>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/installed_data.h"
#include "common/standard_output.h"
#include "zelvanor/core/banner.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/service/command_line.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/service/json_query.h"
#include "zelvanor/service/resident_loop.h"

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

int findDataDirectory(Settings& settings, Output& output, std::string_view installedDirectory) {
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
    } else if (std::string installed(installedDirectory); !installed.empty() && trail.holds(installed)) {
      found = installed;
    } else {
      return missingFile(output, "Zelvanor.STN nicht gefunden!", trail.cause(), 1);
    }
  }
  settings.useDataDirectory(*found);
  return 0;
}


int runZelvanor(int argc, char** argv) {
  // What the program works on; one of each, alive until the program ends.
  Settings settings;
  MessageCatalog messages;
  StationDatabase database;
  StandardOutput standardOutput;
  Conversation conversation;
  settings.arguments.push_back(env().programPath());
  for (std::string& word : splitArguments(argc, argv)) settings.arguments.push_back(std::move(word));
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
