// Which tell requests harkback lets the mailbox carry out.
//
// harkback.chk holds one rule per line: a digit (the least length of the
// command word), a separator, then the keyword in capitals. A command word
// (the title up to its first blank, compared in capitals) matches a rule
// when it is at least that long and the keyword begins with it. A title
// whose second word is a single character followed by a blank is refused
// whatever the rules say, and so is a title that holds a control character
// (it could break the script line the command goes into). Every request
// is checked against harkback.chk as it is then: when it cannot be opened,
// "Error reading HARKBACK.CHK" goes to standard output and the request is
// refused. When it opens but fails to read, the request is refused and
// error() gives the errno, which ends the run.
//
// RequestCheck keeps a copy of harkback.chk from one request to the next,
// checked against the file with one status call before each (an edited
// file takes effect with the next request); checkRequest checks one
// request on its own.
#pragma once

#include <string_view>

#include "common/text_file_copy.h"

bool refusedBySecondWord(std::string_view title);
// The title up to its first blank, in the title's own case.
std::string_view commandWord(std::string_view title);
// `commandWord` is compared in capitals.
bool ruleAllows(std::string_view rule, std::string_view commandWord);

class RequestCheck {
 public:
  bool allows(std::string_view entryTitle);
  // The failed read of harkback.chk at the last request; 0 while none.
  int error() const { return rules_.readError(); }

 private:
  TextFileCopy rules_;
};

bool checkRequest(std::string_view entryTitle);
