// Fuzzes the text-file reader and the DOS name helpers with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dos_path.h"
#include "common/files.h"
#include "fuzz/support/memory_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryEnv memory;
  memory.put("dir/Text.File", bytes);
  memory.put("dir/Zelvanor.G", "x");
  setEnv(&memory);
  TextReader reader;
  if (reader.open("DIR\\TEXT.FILE") == 0) {
    Text255 line;
    std::size_t lines = 0;
    while (reader.readLine(line)) {
      if (line.size() > 255) __builtin_trap();
      ++lines;
    }
    if (lines > size + 1) __builtin_trap();
  }
  // The same bytes as a name and as a pattern.
  std::string name = bytes.substr(0, 64);
  matchesDosPattern(name, "Zelvanor.??");
  matchesDosPattern("Zelvanor.G", name);
  hostPath(name);
  findFiles("dir/" + name);
  setEnv(nullptr);
  return 0;
}
