// Fuzzes the command-line readers of zelvanor that decide a query's shape:
// the argument split and the number tests on the 9-character query text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/short_string.h"
#include "common/text.h"
#include "zelvanor/service/command_line.h"
#include "zelvanor/service/query_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Arguments as the shell hands them over: NUL-separated words.
  std::vector<std::string> words{"zelvanor"};
  std::size_t start = 0;
  while (start <= bytes.size() && words.size() < 32) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    words.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (const std::string& word : splitArguments(static_cast<int>(words.size()), argv.data())) {
    ShortString<9> query(word + std::string(9, ' '));
    upcaseText(query);
    readsAsReal(word);
    middleDigitsTest(query);
    readStopsAtBlank(query);
    if (firstBlankPosition(query) > query.size()) __builtin_trap();
  }
  return 0;
}
