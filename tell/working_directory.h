// Which names may be in the working directory, known from one listing of it.
//
// harkback and harkpost look for their import script and for the answer
// file of every request they take, and most of those names are not there.
// A name that the listing does not hold in any spelling of its letters is
// not there; looking it up by name would search the directory again for
// each name. A name the listing holds is then looked up by name as before,
// so everything said about a file that is there stays as it was. The
// directory is listed at the first question, so the answers tell what was
// there then; when it cannot be listed (or lists empty), every name may be
// there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class WorkingDirectory {
 public:
  bool mayHold(std::string_view name);

 private:
  bool listed_ = false;
  bool known_ = false;              // the listing can tell
  std::vector<std::string> names_;  // the names of the listing in capitals, sorted
};
