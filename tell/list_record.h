// The record of a list rewrite between its two renames, and the recovery
// that finishes or takes back a rewrite that a run left half done.
//
// harkback and harkpost put their import script in place first and then
// their new list over list.zub; for a moment one is new and the other old.
// Just before the script's rename they write this record (list.stp in the
// working directory, forced to disk): the script and its scratch name, the
// board directory, list.zub as it was taken, the size of the complete
// list.$$$ and the files to erase once the new list is in place.
//
// recoverListRewrite runs at the start of every harkback and harkpost run
// (under the run lock), once the board tree is known from init.zub. With a record whose script scratch is still there,
// the script never went in place: the scratch files and the record go, and
// the list stays as it was. Without the scratch the script is in place (or
// already carried out by the mailbox), so the rewrite is finished: list.$$$
// is cut back to its recorded size, lines the mailbox has appended since
// are carried over, it is renamed over list.zub and the recorded files are
// erased. A list.zub that was changed otherwise meanwhile is kept, the old
// list.$$$ dropped, and a line on standard output says so. A record that
// does not read whole was cut short before the script's rename, and goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tell/list_watch.h"

inline constexpr std::string_view kListRecordName = "list.stp";

struct ListRecord {
  std::string scriptName;       // "harkback.imp"
  std::string scriptScratch;    // "harkback.$$$"
  std::string boardDirectory;   // as found on the disk, ending in "/"
  ListIdentity list;            // list.zub as taken
  std::uint64_t newListSize = 0;
  std::vector<std::string> eraseAfter;
};

// Writes the record and forces it and the working directory to disk; 0 or
// the errno.
int writeListRecord(const ListRecord& record);
// Nothing when there is no whole record; `error`: a failed read.
std::optional<ListRecord> readListRecord(int& error);
int eraseListRecord();

// The first name of the record that is not one of this mailbox's own
// files: a script or scratch other than harkback's or harkpost's, a board
// directory outside the board tree of `infoPath` (or, for a relative one,
// outside the working directory) or with "..", "." or a link in it below
// that tree, a file to erase other than an answer file. Looks at the board
// directory's entries (lstat); changes nothing.
std::optional<std::string> foreignName(const ListRecord& record, const std::string& infoPath);

// False when the record is refused: list.stp or the list.$$$ it names is
// not a regular file of the running account, or the record names a file
// that is not the mailbox's own (foreignName). Its line has been written
// then and no file has been changed. False with `error` set when a read,
// write, rename or erase failed (the record stays for the next run).
bool recoverListRewrite(const std::string& infoPath, int& error);
