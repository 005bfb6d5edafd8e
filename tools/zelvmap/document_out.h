// Where zelvmap writes: a document is a text that is either kept whole (for
// tests and for embedding) or handed to standard output in pieces of about
// 64 KiB while it grows, so a megabyte of map never sits in memory at once.
// A failed write is kept as its errno and ends the writing; the writers
// call spill() between elements and finish() at the end. A message for
// standard error is written as it is (writeStandardErrorText); a failed
// write of it is ignored, there being nowhere left to report it.
#pragma once

#include <string>
#include <string_view>

void writeStandardErrorText(std::string_view text);

class DocumentOut {
 public:
  // streaming: to standard output (file descriptor 1); otherwise kept.
  explicit DocumentOut(bool streaming) : streaming_(streaming) {
    if (streaming_) text.reserve(kPiece + kSlack);
  }

  std::string text;

  void spill() {
    if (streaming_ && text.size() >= kPiece) writeOut();
  }
  // Writes what is left when streaming; gives 0 or the errno of a failed write.
  int finish();

 private:
  static constexpr std::size_t kPiece = 65536;
  // The element that crosses kPiece, or what a map appends after its last
  // station (scale, north mark and side column, some 10 KB at the limits),
  // so the piece is never moved to a larger one.
  static constexpr std::size_t kSlack = 16384;
  void writeOut();
  bool streaming_;
  int error_ = 0;
};
