/*
 * Each lookup stats the directory, lists it again only when the stored modification time differs,
 * and then searches the index by the capitalised name.
 */
#include "common/directory_index.h"

#include <map>
#include <vector>

#include "common/env.h"
#include "common/text.h"

namespace {

struct Index {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  std::map<std::string, std::string> byCapitals;  // name in capitals (a to z) -> lowest spelling
};

std::map<std::string, Index>& indexes() {
  static std::map<std::string, Index> all;
  return all;
}

std::string capitals(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = plainUpcase(c);
  return out;
}

}  // namespace

std::optional<std::string> caseVariant(const std::string& directory, std::string_view name) {
  std::string path = directory.empty() ? std::string(".") : directory;
  FileStatus st;
  if (!env().status(path, st) || !st.directory) return std::nullopt;
  auto& all = indexes();
  auto it = all.find(path);
  if (it == all.end() || it->second.seconds != st.modifiedSeconds || it->second.nanoseconds != st.modifiedNanoseconds) {
    // The time was read before the listing, so a change during the listing that moves the time
    // leaves the older one stored and the next lookup rebuilds.
    Index index{st.modifiedSeconds, st.modifiedNanoseconds, {}};
    for (const std::string& entry : env().listDirectory(path)) {
      auto [slot, added] = index.byCapitals.try_emplace(capitals(entry), entry);
      // Makes the result independent of listing order: of "readme" and "README" the latter stays,
      // as capitals sort first.
      if (!added && entry < slot->second) slot->second = entry;
    }
    it = all.insert_or_assign(path, std::move(index)).first;
  }
  auto found = it->second.byCapitals.find(capitals(name));
  if (found == it->second.byCapitals.end()) return std::nullopt;
  return found->second;
}

void forgetDirectories() { indexes().clear(); }
