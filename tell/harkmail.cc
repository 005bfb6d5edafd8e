#include "tell/harkmail.h"

#include "common/dos_path.h"
#include "common/env.h"
#include "common/files.h"
#include "common/program_exit.h"
#include "common/standard_output.h"
#include "tell/import_script.h"
#include "tell/scratch_files.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kScript = "harkmail.imp";
constexpr std::string_view kScratch = "harkmail.$$$";

bool exists(std::string_view dosName) {
  FileStatus st;
  return env().status(hostPath(dosName), st);
}

// The script the mailbox has not carried out yet, byte for byte, so that
// the new block follows it on a line of its own.
bool readWaitingScript(std::string& bytes) {
  if (!exists(kScript)) return true;
  InputFile file;
  if (file.open(kScript) != 0) return false;
  std::string chunk(65536, '\0');
  for (;;) {
    std::size_t n = file.read(chunk.data(), chunk.size());
    bytes.append(chunk, 0, n);
    if (n < chunk.size()) break;
  }
  while (!bytes.empty() && bytes.back() == kCtrlZ) bytes.pop_back();
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  return true;
}

int endWith(std::string_view line) {
  writeStandardOutputLine(line);
  return 0;
}

}  // namespace

int runHarkmail() {
  installScratchCleanup();
  TextReader tellData;
  if (tellData.open("tell.dat") != 0) return endWith("Error opening TELL.dat");
  std::string waiting;
  TextWriter script;
  if (!readWaitingScript(waiting) || script.create(kScratch) != 0) return endWith("Error opening HARKMAIL.IMP");
  keepScratchFile(kScratch);

  script.write(waiting);
  Text255 line;
  while (tellData.readLine(line)) {
    script.writeLine(script::sendBulletin(line));
    script.writeLine("");
    script.writeLine(script::kBodyEnd);
  }
  tellData.close();
  script.writeLine(script::importDelete(kScript));
  script.closeDurably();
  if (int error = renameFile(kScratch, kScript)) fatalIoError(error);
  releaseScratchFile(kScratch);
  if (int error = eraseFile("tell.dat")) fatalIoError(error);
  return 0;
}
