// The rewrite of the tell board's list.zub, together with a tool's import script.
//
// openListRewrite reads list.zub whole, creates list.$$$ beside it, refuses
// when the import script exists, and creates the script under a scratch name
// (".$$$" in place of ".imp"). Each failure is the line the program writes
// before it ends with exit code 0; list.zub is untouched then (an empty
// list.$$$ may stay, the next run replaces it).
//
// The list is split into lines at LF (a CR before the LF is dropped; lines
// are written back with CR LF) and kept whole, whatever their length. A
// Ctrl-Z ends the list as in every DOS text file: the line that holds the
// first Ctrl-Z and everything after it are carried over to the new list
// byte for byte, not read as entries, so nothing of the old list is lost.
//
// finishListRewrite writes both files out to disk, renames the script into
// place and then list.$$$ over list.zub in one step. Any error there, or a
// write error before, is fatal: the scratch files are erased, and a script
// already in place is taken back when the list cannot follow, so the
// mailbox finds either the old state or the whole new one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "tell/mailbox_settings.h"

struct ListText {
  std::vector<std::string> lines;
  std::string tail;  // from the line with the first Ctrl-Z on, as bytes
};

ListText splitListText(std::string_view bytes);

class ListRewrite {
 public:
  const std::vector<std::string>& entries() const { return list_.lines; }
  TextWriter& script() { return script_; }
  // Appends one line to the new list.
  void writeEntry(std::string_view line) { newList_.writeLine(line); }

  FailureLine openListRewrite(std::string_view boardDirectory, std::string_view scriptName);
  void finishListRewrite();

 private:
  std::string boardDirectory_;
  std::string scriptName_;
  std::string scriptScratch_;
  ListText list_;
  TextWriter newList_;
  TextWriter script_;
};
