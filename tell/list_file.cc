#include "tell/list_file.h"

#include "common/dos_path.h"
#include "common/program_exit.h"
#include "common/text.h"
#include "tell/scratch_files.h"
#include "tell/whole_file.h"

namespace {

constexpr char kCtrlZ = 0x1A;

std::string scratchNameOf(std::string_view scriptName) {
  return std::string(scriptName.substr(0, scriptName.rfind('.'))) + ".$$$";
}

}  // namespace

ListText splitListText(std::string_view bytes) {
  ListText text;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
    if (line.find(kCtrlZ) != std::string_view::npos) {
      text.tail = std::string(bytes.substr(start));
      break;
    }
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    text.lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return text;
}

FailureLine ListRewrite::openListRewrite(std::string_view boardDirectory, std::string_view scriptName) {
  boardDirectory_ = boardDirectory;
  scriptName_ = scriptName;
  scriptScratch_ = scratchNameOf(scriptName);
  std::string bytes;
  if (!readWholeFile(boardDirectory_ + "list.zub", bytes)) return "Error reading " + boardDirectory_ + "LIST.ZUB";
  list_ = splitListText(bytes);
  if (newList_.create(boardDirectory_ + "list.$$$") != 0) return "Error writing " + boardDirectory_ + "LIST.$$$";
  if (fileExists(scriptName_)) return upcased(scriptName_) + " exists!";
  keepScratchFile(boardDirectory_ + "list.$$$");
  if (script_.create(scriptScratch_) != 0) return "Error opening " + upcased(scriptName_) + " ";
  keepScratchFile(scriptScratch_);
  return std::nullopt;
}

void ListRewrite::finishListRewrite() {
  newList_.write(list_.tail);
  script_.closeDurably();
  newList_.closeDurably();
  if (int error = renameFile(scriptScratch_, scriptName_)) fatalIoError(error);
  releaseScratchFile(scriptScratch_);
  if (int error = renameFile(boardDirectory_ + "list.$$$", boardDirectory_ + "list.zub")) {
    eraseFile(scriptName_);
    fatalIoError(error);
  }
  releaseScratchFile(boardDirectory_ + "list.$$$");
}
