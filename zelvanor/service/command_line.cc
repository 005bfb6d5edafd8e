/*
 * Cuts the raw arguments into words and turns their number and lengths into help, a single query
 * or a route query. The dispatch takes no parameters but reads zelvanor.arguments and counts from
 * element 1, so the vector must be filled beforehand, with an element 0 that is not a query word.
 */
#include "zelvanor/service/command_line.h"

#include "common/program_exit.h"
#include "common/short_string.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/service/route_query.h"
#include "zelvanor/service/single_query.h"

namespace {

const std::string& argument(std::size_t i) { return zelvanor.arguments[i]; }

// Arguments n-1 and n are the mailbox's own when argument n-2 is shorter
// than two characters; the callsign among them chooses the language.
void applyTrailingLanguage(std::size_t n) {
  // n is at least 3 here, so n - 2 does not reach element 0.
  if (argument(n - 2).size() >= 2) return;
  const std::string& carrier = argument(n - 1).size() >= 2 ? argument(n - 1) : argument(n);
  std::string key = carrier.substr(0, 2);
  // The longer key goes first: DL1ABC tries DL, then D.
  if (!selectLanguage(key)) selectLanguage(key.substr(0, 1));
}

}  // namespace

std::vector<std::string> splitArguments(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string_view text = argv[i];
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t start = text.find_first_not_of(" \t", pos);
      if (start == std::string_view::npos) break;
      std::size_t end = text.find_first_of(" \t", start);
      if (end == std::string_view::npos) end = text.size();
      words.emplace_back(text.substr(start, end - start));
      pos = end;
    }
  }
  return words;
}

void dispatchCommandLine() {
  const std::size_t n = zelvanor.arguments.size() - 1;
  if (n == 0) {
    showHelp(DialogueState::mainMenu);
  } else if (n == 1) {
    runSingleQuery();
  } else if (n == 2) {
    runRouteQuery();
  } else {
    applyTrailingLanguage(n);
    // The short word marks where the query ends: in DB0ABC, x, DL1ABC, 5 word 2 is short, so
    // DB0ABC runs as a single query.
    if (argument(1).size() < 2) {
      showHelp(DialogueState::mainMenu);
    } else if (argument(2).size() < 2) {
      runSingleQuery();
    } else {
      runRouteQuery();
    }
  }
  exitProgram(0);
}
