#include "tell/list_file.h"

#include "common/dos_path.h"
#include "common/standard_output.h"
#include "common/text.h"
#include "tell/board_directory.h"
#include "tell/list_record.h"
#include "tell/list_watch.h"
#include "tell/scratch_files.h"
#include "tell/tell_run.h"
#include "tell/whole_file.h"

namespace {

// The rewrite of the running program, for a failed step to take back.
ListRewrite* activeRewrite = nullptr;
std::string activeScript;

std::string scratchNameOf(std::string_view scriptName) {
  return std::string(scriptName.substr(0, scriptName.rfind('.'))) + ".$$$";
}

void takeBackOnFailure() {
  if (activeRewrite != nullptr && activeRewrite->phase() == ListRewrite::Phase::scriptPlaced) {
    // The record goes first: a run killed in between leaves a script whose
    // requests are still unmarked (sent once more), never marks without it.
    eraseFile(kListRecordName);
    eraseFile(activeScript);
  }
  if (activeRewrite == nullptr || activeRewrite->phase() != ListRewrite::Phase::listPlaced) eraseFile(kListRecordName);
  eraseScratchFiles();
}

}  // namespace

std::string listChangedLine(std::string_view dosBoardDirectory) {
  return std::string(dosBoardDirectory) + "LIST.ZUB changed while read; nothing taken.";
}

ListRewrite::ListRewrite() = default;

ListRewrite::~ListRewrite() {
  if (activeRewrite != this) return;
  activeRewrite = nullptr;
}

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
  dosDirectory_ = boardDirectory;
  // The directory's spelling is looked up once for the files in it.
  boardDirectory_ = hostPath(dosDirectory_);
  scriptName_ = scriptName;
  scriptScratch_ = scratchNameOf(scriptName);
  // Every later look at the list and its copy uses the spelling found now
  // (LIST.ZUB in a mailbox copied from DOS), and the rename keeps it.
  listPath_ = hostPath(boardDirectory_ + "list.zub");
  if (int error = list_.open(listPath_)) {
    reportCause(listPath_, error);
    return "Error reading " + dosDirectory_ + "LIST.ZUB";
  }
  newListPath_ = hostPath(boardDirectory_ + "list.$$$");
  if (int error = newList_.createFresh(newListPath_)) {
    reportCause(newListPath_, error);
    return "Error writing " + dosDirectory_ + "LIST.$$$";
  }
  if (workingDirectory_.mayHold(scriptName_) && fileExists(scriptName_)) return upcased(scriptName_) + " exists!";
  keepScratchFile(newListPath_);
  if (int error = script_.createFresh(scriptScratch_)) {
    reportCause(scriptScratch_, error);
    return "Error opening " + upcased(scriptName_) + " ";
  }
  keepScratchFile(scriptScratch_);
  activeRewrite = this;
  activeScript = scriptName_;
  return std::nullopt;
}

void ListRewrite::takeBack() {
  eraseFile(kListRecordName);
  if (phase_ == Phase::scriptPlaced) eraseFile(scriptName_);
  script_.close();
  newList_.close();
  eraseScratchFiles();
  phase_ = Phase::reading;
  writeStandardOutputLine(listChangedLine(dosDirectory_));
}

int ListRewrite::abandon(int error) {
  takeBackOnFailure();
  script_.close();
  newList_.close();
  activeRewrite = nullptr;
  return error;
}

int ListRewrite::finishListRewrite(const std::vector<std::string>& eraseAfter) {
  const std::string& listPath = listPath_;
  const std::string& newListPath = newListPath_;
  list_.copyTail(newList_);
  if (int error = list_.error()) return abandon(error);
  // What was taken is the bytes read: a line appended after the last read
  // shows in the file's size but was not taken. When nothing was added
  // while it was read, its time is the one it had when it was opened, so
  // that a change in place during the read shows too.
  FileStatus taken;
  if (!list_.status(taken)) return abandon(5);
  taken.size = list_.bytesRead();
  if (taken.size == list_.statusAtOpen().size) {
    taken.modifiedSeconds = list_.statusAtOpen().modifiedSeconds;
    taken.modifiedNanoseconds = list_.statusAtOpen().modifiedNanoseconds;
  }
  ListWatch watch(listPath, identityOf(taken, list_.endsWithLineEnd()));
  list_.close();
  bool unchanged = watch.carryAppends(newList_);
  if (int error = watch.error()) return abandon(error);
  if (!unchanged) {
    takeBack();
    return 0;
  }
  if (int error = script_.closeDurably()) return abandon(error);
  if (int error = newList_.closeDurably()) return abandon(error);
  stepReached("list-copied");

  FileStatus written;
  if (!env().status(newListPath, written)) return abandon(5);
  if (int error = writeListRecord({scriptName_, scriptScratch_, boardDirectory_, watch.seen(), written.size, eraseAfter}))
    return abandon(error);
  stepReached("record-written");

  if (int error = renameFile(scriptScratch_, scriptName_)) return abandon(error);
  releaseScratchFile(scriptScratch_);
  phase_ = Phase::scriptPlaced;
  if (int error = syncDirectoryOf(scriptName_)) return abandon(error);
  stepReached("script-placed");

  // Lines the mailbox appended while the script went to disk.
  TextWriter more;
  if (int error = more.appendOwn(newListPath)) return abandon(error);
  unchanged = watch.carryAppends(more);
  int moreError = more.closeDurably();
  if (int error = watch.error() != 0 ? watch.error() : moreError) return abandon(error);
  if (!unchanged) {
    takeBack();
    return 0;
  }
  if (int error = renameFile(newListPath, listPath)) return abandon(error);
  releaseScratchFile(newListPath);
  phase_ = Phase::listPlaced;
  // From here on the new list is in place: an error leaves the record for
  // the next run to finish.
  if (int error = syncDirectoryOf(listPath)) return abandon(error);
  if (int error = watch.sweepAfterRename()) return abandon(error);
  stepReached("list-placed");

  int eraseError = 0;
  for (const std::string& name : eraseAfter)
    if (int error = eraseFile(name); error != 0 && error != 2) eraseError = error;
  if (eraseError != 0) return abandon(eraseError);
  stepReached("files-erased");
  eraseListRecord();
  return 0;
}

bool startListPass(std::string_view scriptName, MailboxSettings& settings, ListRewrite& rewrite, int& error) {
  error = 0;
  std::string boardDirectory;
  FailureLine failure = readMailboxSettings(settings, error);
  if (!failure && error == 0) failure = findBoardDirectory(settings.infoPath, boardDirectory, error);
  if (error != 0) return false;
  if (!failure && !recoverListRewrite(settings.infoPath, error)) return false;
  if (!failure) failure = rewrite.openListRewrite(boardDirectory, scriptName);
  if (!failure) return true;
  writeStandardOutputLine(*failure);
  return false;
}
