// Fuzzes the choice of language (Zelvanor.SPK, rundat.zub, the key) and the
// numbered messages of a language file, with the placeholder fills.
// Input: key ## Zelvanor.SPK ## language code ## language file ## rundat.zub.
// The fuzzed language file takes the place of Zelvanor.<code> (code "E" when
// empty); the code "-" removes every language file (the no-language path,
// fatal in resident mode).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/stations/message_fill.h"

namespace {

void run(FuzzZelvanor& z, const std::vector<std::string>& sections) {
  for (int round = 0; round < 2; ++round) {
    selectLanguage(z.messages, round == 0 ? sections[0] : "");
    for (int n : {-1, 0, 1, 23, 47, 99, 118, 120, 200, 255, 1000}) {
      Text255 text = messageText(z.messages, n);
      fillText(text, sections[0]);
      fillNumber(text, n * 123457);
      if (text.size() > 255) __builtin_trap();
    }
    listLanguages(z.messages);
    storeDefaultLanguage(z.messages);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sections = splitSections(data, size, 5);
  MemoryEnv memory;
  FuzzZelvanor z;
  setUpZelvanor(z, memory);
  std::string dir = kFuzzDataDir;
  memory.put(dir + "Zelvanor.SPK", sections[1]);
  const std::string& code = sections[2];
  if (code == "-") {
    memory.remove(dir + "Zelvanor.E");
    memory.remove(dir + "Zelvanor.G");
  } else if (code.find('/') == std::string::npos && code.size() <= 3) {
    memory.put(dir + "Zelvanor." + (code.empty() ? std::string("E") : code), sections[3]);
  }
  memory.put("rundat.zub", sections[4]);
  run(z, sections);
  setEnv(nullptr);
  return 0;
}
