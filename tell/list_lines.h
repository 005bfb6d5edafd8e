// The lines of the tell board's list.zub, as the tell tools take them.
//
// A list splits into lines at LF; a CR right before the LF is dropped (the
// new list is written with CR LF). Lines are kept whole, whatever their
// length. A Ctrl-Z ends the list as in every DOS text file: the line that
// holds the first Ctrl-Z and everything after it are the list's tail, which
// the rewrite carries over byte for byte, so nothing of the old list is lost.
//
// cutListLine is the rule on bytes in memory; ListReader applies it to the
// file while reading it in chunks of a buffer that is used again for every
// chunk, so that a list at the limits costs no more memory than its longest
// line. A list whose end falls inside a line is read again a few times,
// a millisecond apart, as the mailbox may be appending that line just
// then. A read error on the open file ends the lines; error() gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"

struct ListCut {
  enum Kind {
    line,  // a line of `length` bytes; `consumed` bytes with its line end
    tail,  // the tail begins here
    more,  // no whole line yet: more bytes are needed
    end,   // nothing is left
  } kind;
  std::size_t length = 0;
  std::size_t consumed = 0;
};

// The next line of the list in `bytes`, the part of the list not taken yet.
// `firstCtrlZ` is the position of the first Ctrl-Z in `bytes` (npos when
// there is none); `fileEnded` tells that no byte follows `bytes`.
ListCut cutListLine(std::string_view bytes, std::size_t firstCtrlZ, bool fileEnded);

struct ListText {
  std::vector<std::string> lines;
  std::string tail;
};

// The lines and the tail of a whole list in memory.
ListText splitListText(std::string_view bytes);

class ListReader {
 public:
  // 0 or the errno of the failed open.
  int open(std::string_view dosName);
  // The next line, without its line end, valid until the next call; false
  // once the lines have ended (at the end of the file or at the tail).
  bool nextLine(std::string_view& line);
  // The line that nextLine gave last, with its line end as read.
  std::string_view lastLineAsRead() const { return lastRead_; }
  // After nextLine gave false: the tail, byte for byte, to `out`.
  void copyTail(TextWriter& out);
  // After copyTail: whether bytes appended to the file could follow what
  // was taken as they are (the last line had its line end, or a tail was
  // copied byte for byte, or the file was empty).
  bool endsWithLineEnd() const { return endsWithLineEnd_; }
  bool status(FileStatus& out) const { return file_.status(out); }
  // The first read error, 0 while none.
  int error() const { return file_.error(); }
  // The bytes read from the file so far.
  std::uint64_t bytesRead() const { return bytesRead_; }
  // The file's status when it was opened.
  const FileStatus& statusAtOpen() const { return openStatus_; }
  void close() { file_.close(); }

 private:
  // Reads more of the file behind what is kept; false when the file has ended.
  bool fill();
  // The bytes kept, with `added` more behind end_, end inside a line.
  bool endsInPartLine(std::size_t added) const;

  InputFile file_;
  std::string buffer_;
  std::size_t begin_ = 0;  // first byte not taken yet
  std::size_t end_ = 0;    // end of the bytes read
  std::size_t ctrlZ_ = std::string::npos;  // first Ctrl-Z at or after begin_
  bool ended_ = false;
  bool endsWithLineEnd_ = true;
  std::uint64_t bytesRead_ = 0;
  FileStatus openStatus_;
  std::string_view lastRead_;
};
