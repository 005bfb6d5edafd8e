// Start-up of zelvanor: data directory, start-up language, the attempt to
// stay resident beside the host, the banner, then the command line.
#include "zelvanor/service/startup.h"

#include "common/dos_path.h"
#include "common/env.h"
#include "common/program_exit.h"
#include "common/standard_output.h"
#include "zelvanor/service/command_line.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/banner.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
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
std::string programDirectory() {
  std::string path = zelvanor.arguments.empty() ? env().programPath() : zelvanor.arguments[0];
  for (std::size_t i = path.size() >= 2 ? path.size() - 1 : 0; i-- > 0;)
    if (isSeparator(path[i])) return path.substr(0, i + 1);
  return {};
}

bool holdsStationFile(const std::string& candidate) { return isNormalFile(candidate + "Zelvanor.STN"); }

[[noreturn]] void missingFile(std::string_view text, int code) {
  writeStandardOutputLine("\x07" + std::string(text));
  exitProgram(code);
}

}  // namespace

void findDataDirectory() {
  zelvanor.stnFileName = "Zelvanor.STN";
  zelvanor.lnkFileName = "Zelvanor.LNK";
  std::string found;
  bool located = false;
  for (const char* variable : {"ZELVDATA", "SPDIR"}) {
    std::string candidate = normalisedCandidate(env().variable(variable));
    if (holdsStationFile(candidate)) {
      found = candidate;
      located = true;
      break;
    }
  }
  if (!located) {
    std::string candidate = programDirectory();
    if (holdsStationFile(candidate)) {
      found = candidate;
    } else {
      if (!isNormalFile("Zelvanor.STN")) missingFile("Zelvanor.STN nicht gefunden!", 1);
      if (!isNormalFile("Zelvanor.LNK")) missingFile("Zelvanor.LNK nicht gefunden!", 2);
    }
  }
  zelvanor.dataDirectory = found;
  zelvanor.stnFileName = found + "Zelvanor.STN";
  zelvanor.lnkFileName = found + "Zelvanor.LNK";
}

void runZelvanor(int argc, char** argv) {
  resetZelvanor();  // run time and host interface state: handle 0, registration all zero
  zelvanor.arguments.push_back(env().programPath());
  for (std::string& word : splitArguments(argc, argv)) zelvanor.arguments.push_back(std::move(word));

  findDataDirectory();
  selectLanguage("");
  zelvanor.runMode = RunMode::resident;
  if (zelvanor.arguments.size() == 1 && attachToHost(handleConnect, handleInputLine, nullptr, nullptr))
    stayResident();

  writeStandardOutputLine("");
  writeStandardOutputLine(bannerLine());
  writeStandardOutputLine("");
  zelvanor.runMode = RunMode::commandLine;
  dispatchCommandLine();
}
