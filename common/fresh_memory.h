// Fresh memory provided in one call, and zeroed memory paid for where it
// is used.
//
// The first touch of each 4 KiB page of fresh memory costs a page fault
// (some 2.5 us on a virtual machine, the most of what loading a large file
// into memory costs). prefaultForWriting asks the system for the whole
// pages inside a block at once, which costs some two thirds of that. The
// contents stay as they are; where the system cannot do it (an older
// kernel) nothing happens, and the pages fault in at their first touch as
// before.
#pragma once

#include <cstddef>
#include <memory>

void prefaultForWriting(void* begin, std::size_t size);

// Zeroed memory that costs a page only where it is used: anonymous pages
// of the system's, which come zeroed and are backed when first touched; from
// the heap, zeroed at once, should the system give none.
class ZeroedBytes {
 public:
  explicit ZeroedBytes(std::size_t size);
  ~ZeroedBytes();
  ZeroedBytes(const ZeroedBytes&) = delete;
  ZeroedBytes& operator=(const ZeroedBytes&) = delete;
  unsigned char* get() const { return bytes_; }

 private:
  std::size_t size_;
  std::unique_ptr<unsigned char[]> heap_;
  unsigned char* bytes_ = nullptr;
};
