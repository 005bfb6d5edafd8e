// The rewrite of the tell board's list.zub, together with a tool's import script.
//
// openListRewrite opens list.zub, creates list.$$$ beside it, refuses when
// the import script exists, and creates the script under a scratch name
// (".$$$" in place of ".imp"). Each failure is the line the program writes
// before it ends with exit code 0 (with the cause on standard error where
// the system gave one); list.zub is untouched then (an empty list.$$$ may
// stay, the next run replaces it).
//
// The program then takes the lines of list.zub one by one (nextEntry, see
// tell/list_lines.h for what a line is) and writes each to the new list
// (writeEntry, with CR LF), changed or not. list.zub is only read until the
// end, where finishListRewrite carries its tail over byte for byte and
// then, in this order: carries over the lines the mailbox has appended
// meanwhile (tell/list_watch.h); forces the script and list.$$$ to disk;
// writes the record of the rewrite (tell/list_record.h); renames the script
// into place and forces the working directory; looks at list.zub once more;
// renames list.$$$ over list.zub and forces the board directory; erases the
// files the program names; erases the record. A list.zub changed otherwise
// (not just appended to) is kept: the script is taken back or never placed,
// a line on standard output says so, and finishListRewrite gives false.
// An error ends the rewrite and comes back as its errno (for main to end
// with): before the list's rename the scratch files, the record and a
// script already in place are erased, so the mailbox finds the old state;
// after it the record stays and the next run finishes.
//
// startListPass takes the steps harkback and harkpost share before their
// own pass over list.zub: the mailbox settings, the tell board's directory,
// the recovery of a rewrite an earlier run left half done, and
// openListRewrite with the program's import script. On a failure the
// program's line has been written to standard output and false comes back;
// the program then ends with exit code 0 and list.zub is untouched. False
// with `error` set: a read of init.zub or bulletin.zub, or the recovery,
// failed, and the program ends with that errno.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "tell/list_entry.h"
#include "tell/list_lines.h"
#include "tell/mailbox_settings.h"
#include "tell/working_directory.h"

class ListRewrite {
 public:
  enum class Phase { reading, scriptPlaced, listPlaced };

  ListRewrite();
  ~ListRewrite();
  ListRewrite(const ListRewrite&) = delete;
  ListRewrite& operator=(const ListRewrite&) = delete;

  // The next line of list.zub, valid until the next call; false after the last.
  bool nextEntry(std::string_view& line) { return list_.nextLine(line); }
  // Write errors are kept: finishListRewrite returns their error.
  TextWriter& script() { return script_; }
  // The working directory as it was when the run began to write in it.
  WorkingDirectory& workingDirectory() { return workingDirectory_; }
  // Appends one line to the new list, with the entry's status mark.
  void writeEntry(const ListEntry& entry);

  FailureLine openListRewrite(std::string_view boardDirectory, std::string_view scriptName);
  // `eraseAfter`: files to erase once the new list is in place. 0 also
  // when list.zub was changed otherwise and the rewrite taken back (its
  // line written), or the errno of a failed step, the rewrite then taken
  // back as far as it can be.
  int finishListRewrite(const std::vector<std::string>& eraseAfter = {});
  // Ends the rewrite after a failed read or write of the program's own
  // pass: the scratch files, the record and a script already placed go
  // (before the list's rename). Gives `error` back, for the run to end with.
  int abandon(int error);
  Phase phase() const { return phase_; }

 private:
  void takeBack();
  std::string dosDirectory_;    // as the program names it, for its lines
  std::string boardDirectory_;  // as found on the disk
  std::string listPath_;        // list.zub and list.$$$ as found on the disk
  std::string newListPath_;
  std::string scriptName_;
  std::string scriptScratch_;
  ListReader list_;
  TextWriter newList_;
  TextWriter script_;
  WorkingDirectory workingDirectory_;
  Phase phase_ = Phase::reading;
};

// The line for a list.zub that was changed while the run read it.
std::string listChangedLine(std::string_view dosBoardDirectory);

bool startListPass(std::string_view scriptName, MailboxSettings& settings, ListRewrite& rewrite, int& error);
