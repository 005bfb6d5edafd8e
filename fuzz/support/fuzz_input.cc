/*
 * Turns one fuzz input into separate file contents and prepares the engine to run on them without
 * touching the disk, apart from the sample files. A target cuts its input with splitSections, then
 * passes sections to setUpZelvanor, which installs the memory environment and fills it, taking
 * sample bytes for what was not given. The environment is held by pointer, so `memory` must stay
 * alive until the target calls setEnv(nullptr).
 */
#include "fuzz/support/fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>


namespace {

std::string readReal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: sample file %s is missing (build the sample_data target)\n", path.c_str());
    std::abort();
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::vector<std::string> splitSections(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> sections;
  // At most count - 1 cuts are made, so further separators stay in the last section. With count 3,
  // "a\n##\nb" gives "a", "b" and "".
  while (sections.size() + 1 < count) {
    std::size_t cut = input.find("\n##\n");
    if (cut == std::string_view::npos) break;
    sections.emplace_back(input.substr(0, cut));
    input.remove_prefix(cut + 4);
  }
  sections.emplace_back(input);
  sections.resize(count);
  return sections;
}

const std::string& sampleFile(const std::string& name) {
  static std::map<std::string, std::string> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::string directory = name == "Zelvanor.FST" ? FUZZ_BUILT_DATA : FUZZ_SOURCE_DATA;
  return cache[name] = readReal(directory + "/" + name);
}

void setUpZelvanor(FuzzZelvanor& z, MemoryEnv& memory, const std::string* fst, const std::string* stn) {
  setEnv(&memory);
  z.settings.runMode = RunMode::resident;
  z.settings.arguments = {"/opt/zelvanor/zelvanor"};
  z.settings.useDataDirectory(kFuzzDataDir);
  z.messages.dataDirectory = kFuzzDataDir;
  z.messages.currentLanguage = "E";
  z.messages.defaultLanguage = "E";
  for (const char* name : {"Zelvanor.E", "Zelvanor.G", "Zelvanor.SPK", "Zelvanor.LNK"})
    memory.put(std::string(kFuzzDataDir) + name, sampleFile(name), 1000);
  // A null pointer selects the sample; a pointer to an empty string puts an empty file.
  memory.put(std::string(kFuzzDataDir) + "Zelvanor.STN", stn ? *stn : sampleFile("Zelvanor.STN"), 1000);
  memory.put(std::string(kFuzzDataDir) + "Zelvanor.FST", fst ? *fst : sampleFile("Zelvanor.FST"), 2000);
  memory.variables["OWNQTH"] = "JN58SE";
}
