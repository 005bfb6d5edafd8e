/*
 * Asks for pages ahead of use and keeps zeroed blocks in anonymous pages, with the heap standing
 * in when mmap fails or the size is 0.
 */
#include "common/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

void prefaultForWriting(void* begin, std::size_t size) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // Rounds inward: with 4096-byte pages, begin 5000 and size 10000 cover only 8192 up to 12288.
  const auto from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

ZeroedBytes::ZeroedBytes(std::size_t size) : size_(size) {
  void* pages = size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages != MAP_FAILED) {
    bytes_ = static_cast<unsigned char*>(pages);
  } else {
    heap_ = std::make_unique<unsigned char[]>(size);
    bytes_ = heap_.get();
  }
}

ZeroedBytes::~ZeroedBytes() {
  // heap_ is null exactly when the bytes came from mmap.
  if (!heap_) munmap(bytes_, size_);
}
