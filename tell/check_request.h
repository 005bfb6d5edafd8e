// Which tell requests harkback lets the mailbox carry out.
//
// harkback.chk holds one rule per line: a digit (the least length of the
// command word), a separator, then the keyword in capitals. A command word
// (the title up to its first blank, upper-cased) matches a rule when it is at
// least that long and the keyword begins with it. A title whose second word
// is a single character followed by a blank is refused whatever the rules
// say, and so is a title that holds a control character (it could break the
// script line the command goes into). checkRequest reads harkback.chk anew
// for every call; when it cannot be opened it writes "Error reading
// HARKBACK.CHK" on standard output and refuses.
#pragma once

#include <string>
#include <string_view>

bool refusedBySecondWord(std::string_view upcasedTitle);
std::string commandWord(std::string_view upcasedTitle);
bool ruleAllows(std::string_view rule, std::string_view commandWord);

bool checkRequest(std::string_view entryTitle);
