// Fuzzes tallymox: the lines of tallymox.cfg, the records of users.zub and a
// whole run of each query over them, import scripts included.
// Input: tallymox.cfg ## users.zub ## command line (up to three words). A
// word never holds "/", "\" or a control byte: those make the search key
// unusable as a script name, which ends the program by design.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "tallymox/statistics_settings.h"
#include "tallymox/tallymox.h"
#include "tallymox/user_database.h"

namespace {

std::vector<std::string> words(std::string text) {
  for (char& c : text)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = c == '\n' ? ' ' : 'X';
  std::istringstream in(text);
  std::vector<std::string> result;
  std::string word;
  while (result.size() < 3 && in >> word) result.push_back(word);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sections = splitSections(data, size, 3);
  MemoryEnv memory;
  memory.put("tallymox.cfg", sections[0]);
  memory.put("users.zub", sections[1]);
  setEnv(&memory);
  UserDatabase users;
  if (users.open("users.zub") == 0) {
    UserRecord user;
    while (users.readNextUser(user)) {
    }
  }
  for (const std::vector<std::string>& parameters :
       {words(sections[2]), std::vector<std::string>{"c"}, std::vector<std::string>{"b", "DB0QBX", "pfs"}})
    runTallymox(parameters);
  setEnv(nullptr);
  return 0;
}
