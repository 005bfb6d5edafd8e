// Whether list.zub is still the file a run has read, and the lines the
// mailbox has appended to it since.
//
// The mailbox appends new requests to list.zub at any time. A run reads the
// list to its end and takes what it saw there (device, inode, size,
// modification time). Before its new list takes the place of list.zub,
// carryAppends compares list.zub with that: the same file, grown, has had
// lines appended, which are copied unchanged to the end of the new list
// (they are requests for the next run) until the file stays as it is; the
// same file unchanged is fine; anything else (another file by that name, a
// file cut short or written over, or growth after a last line without a
// line end) is a change the run must not write over. An append is caught
// whole: a file whose time moved but not yet its size, or whose carried
// bytes end inside a line, is looked at again a few times, a millisecond
// apart. After the rename,
// sweepAfterRename waits while a writer still has the old file open (up to
// two seconds) and copies what was appended to it between the last look
// and the rename. A read error makes carryAppends false and error() gives
// it; sweepAfterRename returns its error.
#pragma once

#include <cstdint>
#include <string>

#include "common/env.h"
#include "common/files.h"

struct ListIdentity {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool endsWithLineEnd = true;  // the run wrote what it took without a line end of its own
};

ListIdentity identityOf(const FileStatus& st, bool endsWithLineEnd);

// An appending writer: a TextWriter, or a file opened for appending.
using AppendBytes = void (*)(void* target, std::string_view bytes);

class ListWatch {
 public:
  // `hostPath` is list.zub as found on the disk.
  ListWatch(std::string hostPath, const ListIdentity& taken) : path_(std::move(hostPath)), seen_(taken) {}

  // True when list.zub is what was taken, with any appended bytes now
  // written to `out`; false when it was changed otherwise.
  bool carryAppends(TextWriter& out);
  // The old list, still open here, after list.zub has been replaced: bytes
  // appended to it since the last look go to the end of the new list.zub.
  int sweepAfterRename();
  const ListIdentity& seen() const { return seen_; }
  // The first read error of the old list, 0 while none.
  int error() const { return old_.error(); }

 private:
  bool openTaken();
  std::string path_;
  ListIdentity seen_;
  InputFile old_;  // the list that was taken, open from the first look on
};
