#include "tell/list_file.h"

#include "common/dos_path.h"
#include "common/program_exit.h"
#include "common/text.h"
#include "tell/scratch_files.h"
#include "tell/whole_file.h"

namespace {

std::string scratchNameOf(std::string_view scriptName) {
  return std::string(scriptName.substr(0, scriptName.rfind('.'))) + ".$$$";
}

}  // namespace

void ListRewrite::writeEntry(const ListEntry& entry) {
  std::string_view text = entry.text();
  if (!entry.statusMarkChanged()) {
    // The common case: the line just read, ended with CR LF, goes out as it was read.
    std::string_view read = list_.lastLineAsRead();
    if (read.data() == text.data() && read.size() == text.size() + 2 && read.ends_with("\r\n"))
      newList_.write(read);
    else
      newList_.writeLine(text);
    return;
  }
  char mark = entry.statusMark();
  newList_.write(entry.beforeMark());
  newList_.write(std::string_view(&mark, 1));
  newList_.writeLine(entry.afterMark());
}

FailureLine ListRewrite::openListRewrite(std::string_view boardDirectory, std::string_view scriptName) {
  std::string dosDirectory(boardDirectory);
  // The directory's spelling is looked up once for the files in it.
  boardDirectory_ = hostPath(dosDirectory);
  scriptName_ = scriptName;
  scriptScratch_ = scratchNameOf(scriptName);
  if (list_.open(boardDirectory_ + "list.zub") != 0) return "Error reading " + dosDirectory + "LIST.ZUB";
  if (newList_.create(boardDirectory_ + "list.$$$") != 0) return "Error writing " + dosDirectory + "LIST.$$$";
  if (workingDirectory_.mayHold(scriptName_) && fileExists(scriptName_)) return upcased(scriptName_) + " exists!";
  keepScratchFile(boardDirectory_ + "list.$$$");
  if (script_.create(scriptScratch_) != 0) return "Error opening " + upcased(scriptName_) + " ";
  keepScratchFile(scriptScratch_);
  return std::nullopt;
}

void ListRewrite::finishListRewrite() {
  list_.copyTail(newList_);
  list_.close();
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
