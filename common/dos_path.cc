/*
 * Finds, lists, erases and renames host files by DOS names, where either slash separates and
 * letter case does not count. A name is usually tried as written first; when that fails,
 * spellingFromEntries looks for its real spelling one component at a time through the directory
 * index. Erasing and renaming drop that index afterwards, so later lookups do not rely on outdated
 * listings.
 */
#include "common/dos_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/directory_index.h"
#include "common/env.h"
#include "common/text.h"

namespace {

std::string slashes(std::string_view dosName) {
  std::string out(dosName);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// Resolves `component` inside `directory` (a host path, "" for the current one).
std::string resolveComponent(const std::string& directory, std::string_view component) {
  FileStatus st;
  if (env().status(directory + std::string(component), st)) return std::string(component);
  return caseVariant(directory, component).value_or(std::string(component));
}

bool matchPart(std::string_view name, std::string_view pattern) {
  std::size_t i = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    char c = pattern[p];
    if (c == '*') return true;
    if (c == '?') {
      if (i < name.size()) ++i;
      continue;
    }
    if (i >= name.size() || plainUpcase(name[i]) != plainUpcase(c)) return false;
    ++i;
  }
  return i == name.size();
}

}  // namespace

std::string hostPath(std::string_view dosName) {
  std::string path = slashes(dosName);
  if (path.empty()) return path;
  FileStatus st;
  if (env().status(path, st)) return path;  // the common case: one lookup
  return spellingFromEntries(dosName);
}

// Does not fail: a component without a match keeps its written spelling, so a file yet to be
// created still lands in the existing directory. With a directory "data" and no such file in it,
// "DATA\NEW.TXT" becomes "data/NEW.TXT".
std::string spellingFromEntries(std::string_view dosName) {
  std::string path = slashes(dosName);
  std::string resolved;
  std::size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  bool asWritten = true;  // every component so far kept its spelling
  // The bound includes path.size() so that a trailing slash yields one last empty component, which
  // ends the loop with the slash kept.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    bool last = end == std::string::npos;
    std::string_view component = std::string_view(path).substr(start, last ? std::string::npos : end - start);
    if (component.empty() || component == "." || component == "..") {
      resolved += std::string(component);
    } else if (last && asWritten) {
      // The whole name as written is known to be missing.
      resolved += caseVariant(resolved, component).value_or(std::string(component));
    } else {
      std::string spelling = resolveComponent(resolved, component);
      // After a respelling, the earlier failed lookup says nothing about the remaining components,
      // so the last one must be looked up as written too.
      asWritten = asWritten && spelling == component;
      resolved += spelling;
    }
    if (last) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
}

std::string directoryPrefix(std::string_view directory) {
  std::string out(directory);
  // An empty prefix stays empty, since adding a slash would turn the current directory into the
  // root.
  if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
  return out;
}

namespace {

// The status of a name: the name as written first (one lookup for an exact
// hit), the spelling that hostPath finds only when that fails.
bool statusOf(std::string_view dosName, FileStatus& st) {
  std::string exact = slashes(dosName);
  if (env().status(exact, st)) return true;
  std::string resolved = spellingFromEntries(dosName);
  // An unchanged spelling has just failed, so it is not looked up again.
  return resolved != exact && env().status(resolved, st);
}

}  // namespace

bool isNormalFile(std::string_view dosName) {
  FileStatus st;
  return !dosName.empty() && statusOf(dosName, st) && st.regular;
}

int normalFileError(std::string_view dosName) {
  if (dosName.empty()) return ENOENT;
  FileStatus st;
  if (statusOf(dosName, st)) {
    if (st.regular) return 0;
    return st.directory ? EISDIR : kNotRegularFile;
  }
  int error = -env().statusError(hostPath(dosName));
  // Anything but a positive error becomes ENOENT, so 0 is returned for regular files only.
  return error > 0 ? error : ENOENT;
}

std::string fileErrorText(int error) {
  return error == kNotRegularFile ? "Not a regular file" : errorText(error);
}

std::optional<std::int64_t> fileTimeStamp(std::string_view dosName) {
  FileStatus st;
  if (dosName.empty() || !statusOf(dosName, st) || !st.regular) return std::nullopt;
  std::int64_t seconds = st.modifiedSeconds;
  // Rounds down to an even second, the resolution of DOS file times. The added 2 keeps the
  // remainder at 0 or 1 before 1970 as well: 7 becomes 6 and -3 becomes -4.
  return seconds - (((seconds % 2) + 2) % 2);
}

// Name and pattern are split at their last dots, so "a.b.c" has the extension "c". A pattern
// without a dot matches only names without one, and "*.*" does not match "README".
bool matchesDosPattern(std::string_view name, std::string_view pattern) {
  std::size_t patternDot = pattern.rfind('.');
  if (patternDot == std::string_view::npos) return name.find('.') == std::string_view::npos && matchPart(name, pattern);
  std::size_t nameDot = name.rfind('.');
  std::string_view patternExt = pattern.substr(patternDot + 1);
  if (nameDot == std::string_view::npos) return false;
  std::string_view ext = name.substr(nameDot + 1);
  if (ext.empty() && patternExt != "*") return false;
  return matchPart(name.substr(0, nameDot), pattern.substr(0, patternDot)) && matchPart(ext, patternExt);
}

std::vector<std::string> findFiles(std::string_view dosPattern) {
  std::string pattern = slashes(dosPattern);
  std::size_t slash = pattern.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string hostDirectory = directory.empty() ? std::string() : hostPath(directory);
  if (!hostDirectory.empty() && hostDirectory.back() != '/') hostDirectory += '/';

  std::vector<std::string> found;
  for (const std::string& name : env().listDirectory(hostDirectory.empty() ? "." : hostDirectory)) {
    if (!matchesDosPattern(name, namePattern)) continue;
    FileStatus st;
    if (env().status(hostDirectory + name, st) && st.regular) found.push_back(name);
  }
  // Names that differ only in case are ordered by their bytes, so the result does not depend on
  // the order of the listing.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    std::string ua = upcased(a), ub = upcased(b);
    return ua != ub ? ua < ub : a < b;
  });
  return found;
}

// The name as written first, so that erasing a file that is not there costs
// the failed unlink and one look at the directory's index.
int eraseFile(std::string_view dosName) {
  std::string exact = slashes(dosName);
  if (exact.empty()) return 2;
  int result = -env().remove(exact);
  if (result == 2 || result == 20) {  // ENOENT, ENOTDIR: another spelling may exist
    std::string resolved = spellingFromEntries(dosName);
    if (resolved != exact) result = -env().remove(resolved);
  }
  if (result == 0) forgetDirectories();
  return result;
}

int renameFile(std::string_view from, std::string_view to) {
  int result = -env().rename(hostPath(from), hostPath(to));
  // Comes after the rename because hostPath may have indexed the directories while resolving the
  // two names.
  forgetDirectories();
  return result;
}
