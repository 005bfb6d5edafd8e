/*
 * Prepares a temporary directory with generated language and database files, then lets a test work
 * on it in one of two ways. In-process tests point the global state at the directory with
 * useDataDirectory and read the output back through CaptureEnv, which is the active environment
 * from its construction to its destruction. End-to-end tests call runZelvanor, which starts a copy
 * of the program inside the same directory. The generated messages name their own language and
 * number, so expected output can be spelled out without real texts.
 */
#include "zelvanor/core/banner.h"
#include "tests/zelvanor_core/zelvanor_fixture.h"
#include "zelvanor/core/banner.h"

#include "zelvanor/core/banner.h"
#include <sys/stat.h>
#include "zelvanor/core/banner.h"

#include "zelvanor/core/banner.h"
#include "common/little_endian.h"
#include "zelvanor/core/banner.h"
#include "common/standard_output.h"
#include "zelvanor/core/banner.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/service/startup.h"

std::string languageFile(const std::string& code, int lines) {
  std::string text;
  for (int n = 1; n <= lines; ++n) {
    text += code + std::to_string(n);
    if (n == 10 || n == 11 || n == 14) text += " [n] end";
    if (n == 43) text += " [a] and [b]";
    text += "\r\n";
  }
  return text;
}

void writeLanguage(const TempDir& dir, const std::string& code, const std::string& sub) {
  dir.write(sub + "Zelvanor." + code, languageFile(code));
}

StationRecord station(const std::string& callsign, const std::string& frequency) {
  StationRecord s;
  // Pads to nine characters, so "DB0AAA" gains three blanks. The size test keeps the unsigned
  // subtraction from wrapping on longer callsigns, which pass through uncut.
  s.callsign = callsign + std::string(callsign.size() < 9 ? 9 - callsign.size() : 0, ' ');
  s.updateDate = "0124";
  s.frequency = frequency;
  s.shortName = "      ";
  s.locator = "JN48AB";
  return s;
}

LinkRecord link(int from, int to) {
  LinkRecord l;
  l.fromStation = static_cast<std::int16_t>(from);
  l.toStation = static_cast<std::int16_t>(to);
  l.linkDate = "0124";
  return l;
}

void writeDatabase(const TempDir& dir, const std::string& fst, const std::string& sub) {
  dir.write(sub + "Zelvanor.STN", "DB0AAA,Somewhere,first,last\r\n");
  dir.write(sub + "Zelvanor.LNK", "DB0AAA,DB0BBB\r\n");
  // Both sources are aged so that the FST written below has the newer time stamp.
  dir.age(sub + "Zelvanor.STN", 10);
  dir.age(sub + "Zelvanor.LNK", 10);
  dir.write(sub + "Zelvanor.FST", fst);
}

CaptureEnv::CaptureEnv() { setEnv(this); }
CaptureEnv::~CaptureEnv() {
  // Must run while this object is still the environment, so that text left in the buffer lands in
  // captured_.
  flushStandardOutput();
  setEnv(nullptr);
}

long CaptureEnv::write(int fd, const char* buffer, std::size_t count) {
  if (fd != 1) return Env::write(fd, buffer, count);
  captured_.append(buffer, count);
  // Reports the full count, so the caller sees no partial write to continue.
  return static_cast<long>(count);
}

std::int64_t CaptureEnv::freeMemory() { return fakeFreeMemory >= 0 ? fakeFreeMemory : Env::freeMemory(); }

std::string CaptureEnv::take() {
  flushStandardOutput();
  std::string out;
  out.swap(captured_);
  return out;
}

ProgramResult runZelvanor(const TempDir& dir, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const std::string& cwdSub,
                          const std::string& programSub) {
  std::string copy = dir.file(programSub + "/zelvanor");
  // Later runs in the same directory reuse the copy made by the first one.
  if (!dir.exists(programSub + "/zelvanor")) {
    if (!dir.exists(programSub)) dir.makeDirectory(programSub);
    writeWholeFile(copy, readWholeFile(programPath("zelvanor")));
    chmod(copy.c_str(), 0755);
  }
  ProgramRun run;
  run.program = copy;
  run.arguments = arguments;
  run.environment = environment;
  run.directory = cwdSub.empty() ? dir.path() : dir.file(cwdSub);
  return runProgram(run);
}

std::string bannerBlock() { return "\r\n" + bannerLine() + "\r\n\r\n"; }

std::string helpText(const std::string& code) {
  std::string text;
  for (int n = 66; n <= 76; ++n) text += code + std::to_string(n) + "\r\n";
  return text + "\r\n";
}

void useDataDirectory(const TempDir& dir) {
  // The reset comes first, so the fields below are laid over a fresh state.
  resetZelvanor();
  zelvanor.dataDirectory = dir.path() + "/";
  zelvanor.stnFileName = dir.path() + "/Zelvanor.STN";
  zelvanor.lnkFileName = dir.path() + "/Zelvanor.LNK";
  zelvanor.currentLanguage = "G";
  writeLanguage(dir, "G");
}
