// Test fixtures for zelvanor: generated language files, station databases
// written with the record codec, standard output captured in-process, and
// end-to-end runs of a private copy of the built program.
#pragma once

#include <string>
#include <vector>

#include "common/env.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "zelvanor/stations/station_records.h"

// Lines "<code>1" .. "<code>237"; messages 10, 11, 14 and 43 carry
// placeholders ("<code>10 [n] end").
std::string languageFile(const std::string& code, int lines = 237);
// Writes <dir>/<sub>Zelvanor.<code> with languageFile(code).
void writeLanguage(const TempDir& dir, const std::string& code, const std::string& sub = "");

StationRecord station(const std::string& callsign, const std::string& frequency = "  438.200");
LinkRecord link(int from, int to);

// Writes Zelvanor.STN and Zelvanor.LNK ten seconds old and the FST new, in
// <dir>/<sub>.
void writeDatabase(const TempDir& dir, const std::string& fst, const std::string& sub = "");

// A fresh zelvanor state whose data directory (and station and link file
// names) is `dir`, with the generated language G in it and in use.
void useDataDirectory(const TempDir& dir);

// Captures what the program writes to standard output (fd 1) and can fake
// the free memory.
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

// Runs a copy of build/bin/zelvanor placed in <dir>/<programSub> (so its
// own directory is under the test's control) in <dir>/<cwdSub>.
ProgramResult runZelvanor(const TempDir& dir, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const std::string& cwdSub = "",
                          const std::string& programSub = "prog");

// "\r\n" banner "\r\n\r\n", what command-line mode writes first.
std::string bannerBlock();
// The help text in a language: <code>66 .. <code>76 as lines, then an empty line.
std::string helpText(const std::string& code);
