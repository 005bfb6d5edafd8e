/*
 * Decides whether a request's title may become a command. The tests on the title alone come first,
 * so a title they refuse costs no look at harkback.chk; then the rules are tried in order until
 * one matches.
 */
#include "tell/check_request.h"

#include <optional>

#include "common/standard_output.h"
#include "common/text.h"
#include "tell/tell_run.h"

namespace {

// Upper-casing changes neither control characters nor blanks, so these
// tests look at the title as written.
bool hasControlCharacter(std::string_view text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
  // control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

bool refusedBySecondWord(std::string_view title) {
  std::size_t blank = title.find(' ');
  // Two characters must follow the blank: "dir c" passes, "dir c x" is refused.
  if (blank == std::string_view::npos || title.size() < blank + 3) return false;
  return title[blank + 1] != ' ' && title[blank + 2] == ' ';
}

std::string_view commandWord(std::string_view title) { return title.substr(0, title.find(' ')); }

bool ruleAllows(std::string_view rule, std::string_view word) {
  if (word.empty() || rule.empty()) return false;
  // The rule "3 DIRECTORY" accepts "dir" and "direct" but not "di" or "dirx".
  int least = static_cast<unsigned char>(rule[0]) - '0';
  std::string_view keyword = rule.size() > 2 ? rule.substr(2) : std::string_view();
  if (static_cast<int>(word.size()) < least || keyword.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (upcaseChar(word[i]) != keyword[i]) return false;
  return true;
}

bool RequestCheck::allows(std::string_view entryTitle) {
  if (hasControlCharacter(entryTitle) || refusedBySecondWord(entryTitle)) return false;
  std::string_view word = commandWord(entryTitle);
  if (int error = rules_.refresh("harkback.chk")) {
    // A failed read writes no line here; error() carries it to the caller.
    if (rules_.readError() != 0) return false;
    reportCause("harkback.chk", error);
    writeStandardOutputLine("Error reading HARKBACK.CHK");
    return false;
  }
  for (int n = 1; std::optional<std::string_view> rule = rules_.line(n); ++n)
    if (ruleAllows(*rule, word)) return true;
  return false;
}

bool checkRequest(std::string_view entryTitle) {
  RequestCheck check;
  return check.allows(entryTitle);
}
