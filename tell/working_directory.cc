#include "tell/working_directory.h"

#include <algorithm>

#include "common/env.h"
#include "common/text.h"

namespace {

// Names are matched ignoring the case of a to z, as names are resolved.
std::string capitals(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = plainUpcase(c);
  return out;
}

}  // namespace

bool WorkingDirectory::mayHold(std::string_view name) {
  if (!listed_) {
    listed_ = true;
    names_ = env().listDirectory(".");
    known_ = !names_.empty();
    for (std::string& entry : names_)
      for (char& c : entry) c = plainUpcase(c);
    std::sort(names_.begin(), names_.end());
  }
  if (!known_ || name.find_first_of("/\\") != std::string_view::npos) return true;
  return std::binary_search(names_.begin(), names_.end(), capitals(name));
}
