#include "tell/check_request.h"

#include "common/files.h"
#include "common/standard_output.h"
#include "common/text.h"

namespace {

bool hasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

bool refusedBySecondWord(std::string_view upcasedTitle) {
  std::size_t blank = upcasedTitle.find(' ');
  if (blank == std::string_view::npos || upcasedTitle.size() < blank + 3) return false;
  return upcasedTitle[blank + 1] != ' ' && upcasedTitle[blank + 2] == ' ';
}

std::string commandWord(std::string_view upcasedTitle) {
  return std::string(upcasedTitle.substr(0, upcasedTitle.find(' ')));
}

bool ruleAllows(std::string_view rule, std::string_view word) {
  if (word.empty() || rule.empty()) return false;
  int least = static_cast<unsigned char>(rule[0]) - '0';
  std::string_view keyword = rule.size() > 2 ? rule.substr(2) : std::string_view();
  return static_cast<int>(word.size()) >= least && keyword.starts_with(word);
}

bool checkRequest(std::string_view entryTitle) {
  std::string title = upcased(entryTitle);
  if (hasControlCharacter(title) || refusedBySecondWord(title)) return false;
  std::string word = commandWord(title);
  TextReader rules;
  if (rules.open("harkback.chk") != 0) {
    writeStandardOutputLine("Error reading HARKBACK.CHK");
    return false;
  }
  bool allowed = false;
  Text255 rule;
  while (rules.readLine(rule))
    if (ruleAllows(rule, word)) allowed = true;
  return allowed;
}
