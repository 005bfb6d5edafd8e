// The rewrite of the tell board's list.zub, together with a tool's import script.
//
// openListRewrite opens list.zub, creates list.$$$ beside it, refuses when
// the import script exists, and creates the script under a scratch name
// (".$$$" in place of ".imp"). Each failure is the line the program writes
// before it ends with exit code 0; list.zub is untouched then (an empty
// list.$$$ may stay, the next run replaces it).
//
// The program then takes the lines of list.zub one by one (nextEntry, see
// tell/list_lines.h for what a line is) and writes each to the new list
// (writeEntry, with CR LF), changed or not. list.zub is only read until the
// end, where finishListRewrite carries its tail over byte for byte, writes
// both files out to disk, renames the script into place and then list.$$$
// over list.zub in one step. Any error there, or a read or write error
// before, is fatal: the scratch files are erased, and a script already in
// place is taken back when the list cannot follow, so the mailbox finds
// either the old state or the whole new one.
#pragma once

#include <string>
#include <string_view>

#include "common/files.h"
#include "tell/list_entry.h"
#include "tell/list_lines.h"
#include "tell/mailbox_settings.h"
#include "tell/working_directory.h"

class ListRewrite {
 public:
  // The next line of list.zub, valid until the next call; false after the last.
  bool nextEntry(std::string_view& line) { return list_.nextLine(line); }
  TextWriter& script() { return script_; }
  // The working directory as it was when the run began to write in it.
  WorkingDirectory& workingDirectory() { return workingDirectory_; }
  // Appends one line to the new list, with the entry's status mark.
  void writeEntry(const ListEntry& entry);

  FailureLine openListRewrite(std::string_view boardDirectory, std::string_view scriptName);
  void finishListRewrite();

 private:
  std::string boardDirectory_;  // as found on the disk
  std::string scriptName_;
  std::string scriptScratch_;
  ListReader list_;
  TextWriter newList_;
  TextWriter script_;
  WorkingDirectory workingDirectory_;
};
