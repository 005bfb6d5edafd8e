// Which answer files ("harkback." and a list line number) may be in the
// working directory, known from one listing of it.
//
// harkback and harkpost look for the answer file of every request they
// take, and most of them are not there. A name that the listing does not
// hold in any spelling of its letters is not there; looking it up by name
// would search the directory for each request. A name the listing holds is
// looked up by name as before, so everything said about a file that is
// there stays as it was. The directory is listed at the first question;
// when it cannot be listed (or lists empty), every name may be there, and
// so may every name that is not an answer file's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "harkback." + the number in decimal.
std::string answerFileName(std::int64_t entryNumber);

class AnswerFiles {
 public:
  bool mayExist(std::string_view name);

 private:
  bool listed_ = false;
  bool known_ = false;  // the listing can tell
  std::vector<std::string> names_;  // answer-file names of the listing in capitals, sorted
};
