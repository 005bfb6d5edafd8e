/*
 * Splits the program's arguments into words and chooses the answer by their number: help, a single
 * query or a route query. The words are read from the session's settings, where element 0 is not
 * counted. With three or more, the language is settled first, because the answers that follow
 * depend on it.
 */
#include "zelvanor/service/command_line.h"

#include "common/short_string.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/service/route_query.h"
#include "zelvanor/service/single_query.h"

namespace {

const std::string& argument(const Session& s, std::size_t i) { return s.settings.arguments[i]; }

int runQuery(Session& s) {
  const std::size_t n = s.settings.arguments.size() - 1;
  if (n == 0) {
    showHelp(s, DialogueState::mainMenu);
    return 0;
  }
  if (n == 1) return runSingleQuery(s);
  if (n == 2) return runRouteQuery(s);
  if (!applyTrailingLanguage(s, n)) return noLanguageFile(s.output);
  if (argument(s, 1).size() < 2) {
    showHelp(s, DialogueState::mainMenu);
    return 0;
  }
  // With four words and a one-character word 2, word 1 is a single query and words 3 and 4 belong
  // to the mailbox.
  if (argument(s, 2).size() < 2) return runSingleQuery(s);
  return runRouteQuery(s);
}

}  // namespace

bool applyTrailingLanguage(Session& s, std::size_t n) {
  // n must be at least 3, which keeps this index at 1 or above.
  if (argument(s, n - 2).size() >= 2) return true;
  const std::string& carrier = argument(s, n - 1).size() >= 2 ? argument(s, n - 1) : argument(s, n);
  return selectLanguageByCallsign(s.messages, carrier.substr(0, 2)) != LanguageChoice::noLanguageFile;
}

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

int dispatchCommandLine(Session& s) {
  int code = runQuery(s);
  // A language file that failed to read ends the query with its error number.
  return s.messages.readError != 0 ? s.messages.readError : code;
}
