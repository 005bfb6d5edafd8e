#include "tell/list_record.h"

#include <charconv>
#include <sstream>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/program_exit.h"
#include "common/standard_output.h"
#include "tell/whole_file.h"

namespace {

constexpr std::string_view kHeader = "list rewrite 1";
constexpr std::string_view kEnd = "end";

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
  return parseNumber(fields[0], id.device) && parseNumber(fields[1], id.inode) && parseNumber(fields[2], id.size) &&
         parseNumber(fields[3], id.modifiedSeconds) && parseNumber(fields[4], id.modifiedNanoseconds) &&
         parseNumber(fields[5], ends) && ((id.endsWithLineEnd = ends != 0), true);
}

void eraseIfThere(const std::string& name) {
  if (int error = eraseFile(name); error != 0 && error != 2) fatalIoError(error);
}

}  // namespace

void writeListRecord(const ListRecord& r) {
  TextWriter out;
  if (int error = out.create(kListRecordName)) fatalIoError(error);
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
  out.closeDurably();
  if (int error = syncDirectoryOf(kListRecordName)) fatalIoError(error);
}

std::optional<ListRecord> readListRecord() {
  std::string bytes;
  if (readWholeFile(kListRecordName, bytes) != 0) return std::nullopt;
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

void eraseListRecord() { eraseIfThere(std::string(kListRecordName)); }

void recoverListRewrite() {
  if (!fileExists(kListRecordName)) return;
  std::optional<ListRecord> record = readListRecord();
  if (!record) {
    eraseListRecord();
    return;
  }
  std::string newList = record->boardDirectory + "list.$$$";
  std::string list = record->boardDirectory + "list.zub";
  if (fileExists(record->scriptScratch)) {
    // The script never went in place: the run is taken back.
    eraseIfThere(record->scriptScratch);
    eraseIfThere(newList);
    eraseListRecord();
    return;
  }
  bool listInPlace = true;
  if (fileExists(newList)) {
    if (int error = env().truncate(hostPath(newList), record->newListSize)) fatalIoError(-error);
    TextWriter out;
    if (int error = out.append(newList)) fatalIoError(error);
    ListWatch watch(hostPath(list), record->list);
    listInPlace = watch.carryAppends(out);
    out.closeDurably();
    if (!listInPlace) {
      writeStandardOutputLine(record->boardDirectory + "LIST.ZUB changed; the marks of an earlier run are lost.");
      eraseIfThere(newList);
    } else {
      if (int error = renameFile(newList, list)) fatalIoError(error);
      if (int error = syncDirectoryOf(list)) fatalIoError(error);
      watch.sweepAfterRename();
    }
  }
  // Answer files stay for requests whose marks were lost: they are answered again.
  if (listInPlace)
    for (const std::string& name : record->eraseAfter) eraseIfThere(name);
  eraseListRecord();
}
