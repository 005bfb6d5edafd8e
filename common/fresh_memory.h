// Fresh memory provided in one call.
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

void prefaultForWriting(void* begin, std::size_t size);
