/*
 * Stores on disk how far a list rewrite has come and lets the next run finish it or take it back.
 * writeListRecord runs before the script and the list are renamed, so the files that still carry
 * scratch names show where the run stopped. recoverListRewrite reads the record, checks the names
 * in it, and only then erases or renames what they point to. The record itself goes last, once the
 * other steps have succeeded.
 */
#include "tell/list_record.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sstream>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/standard_output.h"
#include "common/text.h"
#include "tell/tell_run.h"
#include "tell/whole_file.h"

namespace {

constexpr std::string_view kHeader = "list rewrite 1";
constexpr std::string_view kEnd = "end";

// Text after the last CR LF is dropped: "a\r\nb" gives just "a". A record cut short thus lacks its
// end line, and readListRecord rejects it.
std::vector<std::string> recordLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) break;  // a line cut short: the record is not whole
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The whole text must be the number: "12x", an empty text and a value too large for the type all
// fail.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseIdentity(const std::string& line, ListIdentity& id) {
  std::istringstream in(line);
  std::string fields[6];
  for (std::string& f : fields)
    if (!(in >> f)) return false;
  int ends = 0;
  // The fields stand in the order writeListRecord puts them. The comma with true matters: the
  // assignment alone yields false for a list without a final line end, which would look like a
  // parse failure.
  return parseNumber(fields[0], id.device) && parseNumber(fields[1], id.inode) && parseNumber(fields[2], id.size) &&
         parseNumber(fields[3], id.modifiedSeconds) && parseNumber(fields[4], id.modifiedNanoseconds) &&
         parseNumber(fields[5], ends) && ((id.endsWithLineEnd = ends != 0), true);
}

// Error 2 is ENOENT. A file already gone counts as erased, so a step that an earlier run completed
// does not stop this one.
int eraseIfThere(const std::string& name) {
  int error = eraseFile(name);
  return error == 2 ? 0 : error;
}

// Digits alone may follow the prefix, which rules out path separators: "harkback.12" passes,
// "harkback." and "harkback.1/x" do not.
bool isAnswerFileName(std::string_view name) {
  constexpr std::string_view kPrefix = "harkback.";
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return false;
  return name.substr(kPrefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// The components of a path, "/" and empty ones left out.
std::vector<std::string_view> componentsOf(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start < path.size();) {
    // For the last component find gives npos, which min turns into the end of the path.
    std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A board directory of this mailbox: below the board tree (a relative one
// anywhere below the working directory), no "." or "..", and no link
// below the board tree's own directory.
bool isOwnBoardDirectory(const std::string& directory, const std::string& infoPath) {
  // The final "/" is required because recoverListRewrite appends "list.zub" and "list.$$$"
  // directly.
  if (directory.empty() || directory.back() != '/') return false;
  std::string tree = directoryPrefix(hostPath(infoPath));
  std::string below = directory;
  if (directory.starts_with(tree)) below = directory.substr(tree.size());
  else if (directory.front() == '/') return false;
  else tree.clear();
  std::string walked = tree;
  for (std::string_view part : componentsOf(below)) {
    if (part == "." || part == "..") return false;
    walked.append(part).append("/");
    FileStatus st;
    // The trailing "/" is cut off for the look, as with it the system would follow a link instead
    // of reporting it.
    if (env().linkStatus(walked.substr(0, walked.size() - 1), st) && (st.symbolicLink || !st.directory)) return false;
  }
  return true;
}

}  // namespace

// Gives the first name that a rewrite of this mailbox would not have recorded, or nothing when all
// fit.
std::optional<std::string> foreignName(const ListRecord& r, const std::string& infoPath) {
  if (r.scriptName != "harkback.imp" && r.scriptName != "harkpost.imp") return r.scriptName;
  // Both script names have eight characters before the dot, so "harkpost.imp" requires
  // "harkpost.$$$".
  if (r.scriptScratch != r.scriptName.substr(0, 8) + ".$$$") return r.scriptScratch;
  if (!isOwnBoardDirectory(r.boardDirectory, infoPath)) return r.boardDirectory;
  for (const std::string& name : r.eraseAfter)
    if (!isAnswerFileName(name)) return name;
  return std::nullopt;
}

namespace {

// Reports twice: on standard error with the program and the path as found on disk, and on standard
// output with the name in capitals.
void refuseRecord(std::string_view reason) {
  std::string text = "names " + std::string(reason) + ", not a file of this mailbox";
  std::string line = tellRun().program + ": " + hostPath(kListRecordName) + ": " + text + "\n";
  env().write(2, line.data(), line.size());
  writeStandardOutputLine("Cannot use " + upcased(kListRecordName) + ": " + text);
}

}  // namespace

// The layout is seven fixed lines, the names to erase, and the end line, so two names make ten
// lines. The directory is synced too, because the record's name must be on disk before the caller
// renames the script.
int writeListRecord(const ListRecord& r) {
  TextWriter out;
  if (int error = out.createFresh(kListRecordName)) return error;
  out.writeLine(kHeader);
  out.writeLine(r.scriptName);
  out.writeLine(r.scriptScratch);
  out.writeLine(r.boardDirectory);
  const ListIdentity& id = r.list;
  out.writeLine(std::to_string(id.device) + " " + std::to_string(id.inode) + " " + std::to_string(id.size) + " " +
                std::to_string(id.modifiedSeconds) + " " + std::to_string(id.modifiedNanoseconds) + " " +
                (id.endsWithLineEnd ? "1" : "0"));
  out.writeLine(std::to_string(r.newListSize));
  out.writeLine(std::to_string(r.eraseAfter.size()));
  for (const std::string& name : r.eraseAfter) out.writeLine(name);
  out.writeLine(kEnd);
  if (int error = out.closeDurably()) return error;
  return syncDirectoryOf(kListRecordName);
}

// A record that cannot be opened or is not whole gives nothing with `error` 0; a failed read sets
// `error`.
std::optional<ListRecord> readListRecord(int& error) {
  std::string bytes;
  WholeFileRead read = readWholeFile(kListRecordName, bytes, true);
  error = read.readError;
  if (read.openError != 0 || read.readError != 0) return std::nullopt;
  std::vector<std::string> lines = recordLines(bytes);
  ListRecord r;
  std::size_t count = 0;
  if (lines.size() < 8 || lines[0] != kHeader || !parseIdentity(lines[4], r.list) ||
      !parseNumber(std::string_view(lines[5]), r.newListSize) || !parseNumber(std::string_view(lines[6]), count) ||
      lines.size() != 8 + count || lines.back() != kEnd)
    return std::nullopt;
  r.scriptName = lines[1];
  r.scriptScratch = lines[2];
  r.boardDirectory = lines[3];
  r.eraseAfter.assign(lines.begin() + 7, lines.begin() + 7 + static_cast<long>(count));
  return r;
}

int eraseListRecord() { return eraseIfThere(std::string(kListRecordName)); }

bool recoverListRewrite(const std::string& infoPath, int& error) {
  error = 0;
  if (int state = ownFileState(kListRecordName); state != 0) {
    if (state == ENOENT) return true;
    // A refusal leaves `error` at 0, so the caller sees false without an errno.
    refuseFile(kListRecordName, state);
    return false;
  }
  std::optional<ListRecord> record = readListRecord(error);
  if (error != 0) return false;
  // The script is renamed only after the record was written completely, so a broken record means
  // neither script nor list was placed, and it can be dropped.
  if (!record) return (error = eraseListRecord()) == 0;
  // This check must stay ahead of every erase and rename below, since their paths come from the
  // record.
  if (std::optional<std::string> name = foreignName(*record, infoPath)) {
    refuseRecord(*name);
    return false;
  }
  std::string newList = record->boardDirectory + "list.$$$";
  std::string list = record->boardDirectory + "list.zub";
  int newListState = ownFileState(newList);
  if (newListState != 0 && newListState != ENOENT) {
    refuseFile(newList, newListState);
    return false;
  }
  if (fileExists(record->scriptScratch)) {
    // The script never went in place: the run is taken back.
    if ((error = eraseIfThere(record->scriptScratch)) == 0 && (error = eraseIfThere(newList)) == 0)
      error = eraseListRecord();
    return error == 0;
  }
  // When list.$$$ is gone, the list was already renamed, so this stays true and only the files to
  // erase and the record are left.
  bool listInPlace = true;
  if (newListState == 0) {
    TextWriter out;
    // Cuts off lines carried over after the record was written, because the watch starts from the
    // recorded state and carries them again. With 1000 bytes recorded and 80 added later, the copy
    // shrinks to 1000 and gets the 80 once, not twice.
    if ((error = out.appendOwn(newList)) != 0 || (error = out.truncate(record->newListSize)) != 0) return false;
    ListWatch watch(hostPath(list), record->list);
    listInPlace = watch.carryAppends(out);
    // The copy is closed before either error is looked at; an error of the watch takes precedence
    // over one of the close.
    int written = out.closeDurably();
    if ((error = watch.error() != 0 ? watch.error() : written) != 0) return false;
    if (!listInPlace) {
      writeStandardOutputLine(record->boardDirectory + "LIST.ZUB changed; the marks of an earlier run are lost.");
      if ((error = eraseIfThere(newList)) != 0) return false;
    } else {
      if ((error = renameFile(newList, list)) != 0 || (error = syncDirectoryOf(list)) != 0 ||
          (error = watch.sweepAfterRename()) != 0)
        return false;
    }
  }
  // Answer files stay for requests whose marks were lost: they are answered again.
  if (listInPlace)
    for (const std::string& name : record->eraseAfter)
      if ((error = eraseIfThere(name)) != 0) return false;
  return (error = eraseListRecord()) == 0;
}
