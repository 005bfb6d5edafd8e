// Fuzzes the tell tools over fuzzed mailbox files: init.zub, bulletin.zub,
// the tell board's list.zub, harkback.chk, answer files and tell.dat, with
// whole runs of harkback, harkpost (on what harkback left) and harkmail.
// Input: init.zub ## bulletin.zub ## list.zub ## harkback.chk ## answer
// file (as harkback.1 to harkback.3) ## tell.dat. list.zub goes into the
// board directory that init.zub and bulletin.zub name, when they name one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dos_path.h"
#include "fuzz/support/fuzz_input.h"
#include "tell/board_directory.h"
#include "tell/harkback.h"
#include "tell/harkmail.h"
#include "tell/harkpost.h"
#include "tell/list_file.h"
#include "tell/mailbox_settings.h"
#include "tell/scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sections = splitSections(data, size, 6);
  MemoryEnv memory;
  memory.put("init.zub", sections[0]);
  memory.put("bulletin.zub", sections[1]);
  memory.put("harkback.chk", sections[3]);
  for (const char* name : {"harkback.1", "harkback.2", "harkback.3"}) memory.put(name, sections[4]);
  memory.put("tell.dat", sections[5]);
  setEnv(&memory);

  MailboxSettings settings;
  std::string board;
  int readError = 0;
  if (!readMailboxSettings(settings, readError) && readError == 0 &&
      !findBoardDirectory(settings.infoPath, board, readError) && readError == 0) {
    std::string list = hostPath(board + "list.zub");
    if (!list.empty() && list.back() != '/') memory.put(list, sections[2]);
  }
  splitListText(sections[2]);
  runHarkback();
  runHarkpost();
  runHarkmail();
  runHarkmail();
  eraseScratchFiles();
  setEnv(nullptr);
  return 0;
}
