// An Env that captures what the program writes to standard output (fd 1)
// and can fake the free memory, for tests that run zelvanor's code
// in-process. It is the process's Env from construction to destruction.
#pragma once

#include <cstdint>
#include <string>

#include "common/env.h"

class CaptureEnv : public Env {
 public:
  CaptureEnv();
  ~CaptureEnv() override;
  long write(int fd, const char* buffer, std::size_t count) override;
  std::int64_t freeMemory() override;
  // Flushes standard output and gives what was written since the last call.
  std::string take();
  std::int64_t fakeFreeMemory = -1;  // -1: the real value

 private:
  std::string captured_;
};
