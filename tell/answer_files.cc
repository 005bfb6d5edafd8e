/*
 * Answers from one sorted list of names, built at the first question and not renewed, whether a
 * file is worth looking up.
 */
#include "tell/answer_files.h"

#include <algorithm>

#include "common/env.h"
#include "common/text.h"

namespace {

constexpr std::string_view kPrefix = "HARKBACK.";

// Names are matched ignoring the case of a to z, as names are resolved.
std::string capitals(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = plainUpcase(c);
  return out;
}

}  // namespace

std::string answerFileName(std::int64_t entryNumber) { return "harkback." + decimal(entryNumber); }

bool AnswerFiles::mayExist(std::string_view name) {
  if (!listed_) {
    // Set before the listing, so a failed one is not tried again.
    listed_ = true;
    std::vector<std::string> all = env().listDirectory(".");
    // Judged on the unfiltered listing: a directory with other files but no answer files still
    // counts as known.
    known_ = !all.empty();
    for (const std::string& entry : all) {
      std::string upper = capitals(entry);
      if (upper.starts_with(kPrefix)) names_.push_back(std::move(upper));
    }
    std::sort(names_.begin(), names_.end());
  }
  std::string upper = capitals(name);
  if (!known_ || !upper.starts_with(kPrefix)) return true;
  return std::binary_search(names_.begin(), names_.end(), upper);
}
