#include "tell/list_watch.h"

#include <unistd.h>


namespace {

constexpr std::size_t kChunk = 65536;
// An append sets the file's time before its size: a file of the old size
// with a new time may be in the middle of one. It is looked at again this
// many times, a millisecond apart, before it counts as written over.
constexpr int kSettleLooks = 5;
// How long, in milliseconds, a writer that still has the old list open
// after the rename is waited for.
constexpr int kWriterWaitMs = 2000;

bool sameFile(const FileStatus& st, const ListIdentity& id) {
  return st.device == id.device && st.inode == id.inode;
}

}  // namespace

ListIdentity identityOf(const FileStatus& st, bool endsWithLineEnd) {
  return {st.device, st.inode, st.size, st.modifiedSeconds, st.modifiedNanoseconds, endsWithLineEnd};
}

bool ListWatch::openTaken() {
  if (old_.isOpen()) return true;
  FileStatus st;
  return old_.open(path_) == 0 && old_.status(st) && sameFile(st, seen_);
}

bool ListWatch::carryAppends(TextWriter& out) {
  std::string chunk;
  int looks = 0;
  bool partLine = false;  // the bytes carried end inside a line
  for (;;) {
    FileStatus now;
    if (!env().status(path_, now) || !sameFile(now, seen_) || now.size < seen_.size) return false;
    if (!openTaken()) return false;  // held from here on, for the sweep after the rename
    if (now.size == seen_.size) {
      bool sameTime =
          now.modifiedSeconds == seen_.modifiedSeconds && now.modifiedNanoseconds == seen_.modifiedNanoseconds;
      if (sameTime && !partLine) return true;
      if (++looks > kSettleLooks) return sameTime;
      usleep(1000);
      continue;
    }
    // The run wrote the part line it read last with a line end of its own.
    if (!seen_.endsWithLineEnd) return false;
    old_.seek(static_cast<std::int64_t>(seen_.size));
    chunk.resize(kChunk);
    for (;;) {
      std::size_t n = old_.read(chunk.data(), chunk.size());
      if (old_.error() != 0) return false;
      if (n == 0) break;
      out.write(std::string_view(chunk.data(), n));
      seen_.size += n;
      partLine = chunk[n - 1] != '\n';
      if (n < chunk.size()) break;
    }
    FileStatus after;
    if (!old_.status(after)) return false;
    seen_.modifiedSeconds = after.modifiedSeconds;
    seen_.modifiedNanoseconds = after.modifiedNanoseconds;
  }
}

int ListWatch::sweepAfterRename() {
  if (!openTaken()) return old_.error();
  // A writer that opened the old list before the rename may not have
  // written yet: while one still has it open, its lines are waited for
  // (a mailbox's append takes a moment; the wait is bounded).
  for (int waited = 0; waited < kWriterWaitMs && old_.writers() == 1; ++waited) usleep(1000);
  FileStatus st;
  if (!old_.status(st) || st.size <= seen_.size) return 0;
  TextWriter list;
  if (int error = list.appendOwn(path_)) return error;
  old_.seek(static_cast<std::int64_t>(seen_.size));
  std::string chunk(kChunk, '\0');
  while (std::size_t n = old_.read(chunk.data(), chunk.size())) {
    list.write(std::string_view(chunk.data(), n));
    seen_.size += n;
    if (n < chunk.size()) break;
  }
  int error = list.closeDurably();
  return old_.error() != 0 ? old_.error() : error;
}
