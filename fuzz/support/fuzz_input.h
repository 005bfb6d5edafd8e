// Helpers shared by the fuzz targets: cutting one input into several files,
// the sample data of the repository, and a zelvanor set up in memory.
//
// An input that feeds several files holds them one after the other,
// separated by a line "##" (the bytes "\n##\n"); missing sections are empty.
// The seed corpora are written in that form, so a mutation mostly changes
// one file and keeps the others. sampleFile reads a file of the sample data
// once (the source data/ directory, or the built one for Zelvanor.FST) and
// keeps it. The programs' runs return their exit codes, so a target calls
// them and goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/memory_env.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/session_objects.h"

std::vector<std::string> splitSections(const std::uint8_t* data, std::size_t size, std::size_t count);
const std::string& sampleFile(const std::string& name);

// The data directory of the zelvanor targets.
inline constexpr const char* kFuzzDataDir = "data/";

// The engine's objects as the resident front holds them, answering through
// a host link without a host (its output goes nowhere).
struct FuzzZelvanor {
  Settings settings;
  MessageCatalog messages;
  StationDatabase database;
  Conversation conversation;
  HostLink host;
  Session session{settings, messages, database, host, conversation, &host};
};

// Sets `z` to resident mode with the data directory kFuzzDataDir and
// English as its language, installs `memory` and fills it with the sample
// language files, Zelvanor.SPK, Zelvanor.STN and Zelvanor.LNK (older) and
// Zelvanor.FST (newer); `fst` and `stn` replace the sample ones when given.
void setUpZelvanor(FuzzZelvanor& z, MemoryEnv& memory, const std::string* fst = nullptr,
                   const std::string* stn = nullptr);
