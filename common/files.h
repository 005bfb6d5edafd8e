// Files opened by DOS name: binary input, text input and text output.
//
// open/create/append resolve the name with hostPath and return 0 or the
// errno of the failed open; the caller decides what a failed open means.
// createFresh makes a scratch file that replaces another: a new file, never
// one reached through a link planted at its name (see OpenMode::fresh).
// openOwn and appendOwn take only a regular file of the running account
// that has no other name, a link not followed (OpenMode::readOwn): for the
// records a program keeps of its own work. Their refusals come back as the
// kRefused... numbers of common/env.h; errorText words them.
// Once a file is open, the first read or write error is kept: error()
// gives it and close() returns it, and from then on reads give nothing more
// and writes are dropped, so that the caller ends its loop and returns the
// error up to main. Files close when
// the object dies.
//
// Text files follow the DOS conventions: a line ends at CR LF or at a lone LF
// (the CR is dropped), a Ctrl-Z byte ends the file, only the first 255
// characters of a longer line count and the rest of it is skipped. Lines are
// written with CR LF. Bytes pass through unchanged (code page 437).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/short_string.h"

// Forces the directory that holds `dosName` to disk, so that a rename or
// create of that name survives a power cut (a file forced to disk is not
// enough: its new name lies in the directory). Call it after the rename
// that puts a file in place, before anything that relies on the new name.
// Costs one open and fsync of the directory. 0, or the errno of the failed
// open or fsync; a file system that cannot force a directory (EINVAL) counts
// as done.
int syncDirectoryOf(std::string_view dosName);

// What stands at a name that a program takes as its own record: 0 for a
// regular file of the running account with no other name, ENOENT when
// there is nothing (not even a dangling link), else the refusal
// (kRefusedLink, kRefusedOddFile, kRefusedOtherOwner, kRefusedOtherNames).
// One lookup of the entry; a link is not followed.
int ownFileState(std::string_view dosName);

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  int open(std::string_view dosName);
  int openOwn(std::string_view dosName);
  bool isOpen() const { return fd_ >= 0; }
  // Reads up to `count` bytes; fewer only at the end of the file.
  std::size_t read(char* buffer, std::size_t count);
  // As read, with a single call where the file is known to be a regular
  // one (whose reads stop short only at its end).
  std::size_t readBlock(char* buffer, std::size_t count);
  void seek(std::int64_t offset);
  // Reads up to `count` bytes at `offset` of the file, leaving the position
  // of read() where it was; fewer only at the end of the file (or after an
  // error, which error() keeps like that of read).
  std::size_t readAt(std::int64_t offset, char* buffer, std::size_t count);
  // The status of the open file; false when it cannot be taken.
  bool status(FileStatus& out) const;
  // Whether another process has this file open for writing (Env::writersOf).
  int writers() const;
  // The first read or seek error ; 0 while none.
  int error() const { return error_; }
  void close();

 private:
  int openAs(std::string_view dosName, bool own);
  void fail(int errorNumber);
  int error_ = 0;
  int fd_ = -1;
  bool regular_ = false;
};

class TextReader {
 public:
  TextReader() = default;
  int open(std::string_view dosName);
  int openOwn(std::string_view dosName);
  bool isOpen() const { return file_.isOpen(); }
  // True when no further line can be read.
  bool atEnd();
  // Reads the next line into `line`; false (and `line` empty) at the end.
  bool readLine(Text255& line);
  // The same line as a view, without a copy where the line lies whole in
  // the block read: valid until the next read or close.
  bool readLine(std::string_view& line);
  // Passes over the next `count` lines as readLine would, without keeping
  // them; false when the file ends first.
  bool skipLines(long count);
  // The first read error ; 0 while none.
  int error() const { return file_.error(); }
  void close() { file_.close(); }

 private:
  struct Span {
    const char* begin;
    std::size_t size;  // characters before the LF or Ctrl-Z
    bool newline;      // ended by an LF
    bool ctrlZ;        // ended by a Ctrl-Z
  };
  bool fill();
  Span nextSpan() const;
  InputFile file_;
  std::unique_ptr<char[]> buffer_;  // allocated at the first fill, never zeroed
  std::size_t size_ = 0;            // bytes of the last fill
  std::size_t pos_ = 0;
  std::size_t ctrlZ_ = 0;  // where the first Ctrl-Z of the block lies; size_ when none
  bool ended_ = false;
  char kept_[256];  // a line that runs over the end of the block, and the CR after it
};

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  int create(std::string_view dosName);
  int createFresh(std::string_view dosName);
  int append(std::string_view dosName);
  int appendOwn(std::string_view dosName);
  bool isOpen() const { return fd_ >= 0; }
  void write(std::string_view text);
  void writeLine(std::string_view text);
  // Writes out what is buffered and cuts the file to `size` bytes (further
  // writes of an appending writer go to the new end). 0 or the errno.
  int truncate(std::uint64_t size);
  // Writes out what is buffered and closes; 0 or the first error.
  int close();
  // As close, with the data forced to disk first (before a rename puts the
  // file in place of another).
  int closeDurably();
  // The first write error ; 0 while none.
  int error() const { return error_; }

 private:
  int openAs(std::string_view dosName, OpenMode mode);
  void flush();
  void fail(int errorNumber);
  int error_ = 0;
  int fd_ = -1;
  std::string buffer_;
};
