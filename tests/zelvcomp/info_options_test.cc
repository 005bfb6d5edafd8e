// --help and --version of zelvcomp and tallymox: their text on standard
// output, exit code 0, and not a byte of the directory changed, also where
// the files they work on are missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Every entry under a directory: its kind, size, modification time and bytes.
std::map<std::string, std::string> tree(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) state += " " + readWholeFile(entry.path());
    entries[std::filesystem::relative(entry.path(), root)] = state;
  }
  return entries;
}

void fillWorkingDirectory(const TempDir& dir) {
  dir.write("Zelvanor.STN", "DB0AAA,0,9405,0,0,0,,,,,,\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n");
  dir.write("Zelvanor.LNK", "DB0AAA,DB0BBB,0,0,9405,1200,0,10\r\n");
  dir.write("Zelvanor.FST", "old");
  dir.write("tallymox.cfg", "savepfad=out\r\nsysop=DL1SYS\r\n");
  dir.write("users.zub", std::string(512, '\0'));
  dir.makeDirectory("out");
}

}  // namespace

TEST(InfoOptions, TextOnStandardOutputAndNothingTouched) {
  struct Case {
    const char* program;
    const char* option;
    std::string first;  // the first line
    std::string last;   // the last line
  };
  const Case cases[] = {
      {"zelvcomp", "--help", "Usage: zelvcomp [DIR]\n",
       "2 wrong arguments. See zelvcomp(1) and, for the formats, zelvcomp(5).\n"},
      {"zelvcomp", "--version", "zelvcomp (zelvanor suite) " SUITE_VERSION "\n", "zelvcomp (zelvanor suite) " SUITE_VERSION "\n"},
      {"tallymox", "--help", "Usage: tallymox CALL [-f]\n", "See tallymox(1) and tallymox.cfg(5).\n"},
      {"tallymox", "--version", "tallymox (zelvanor suite) " SUITE_VERSION "\n", "tallymox (zelvanor suite) " SUITE_VERSION "\n"},
  };
  for (bool filled : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.program) + " " + c.option + (filled ? "" : " in an empty directory"));
      TempDir dir;
      if (filled) fillWorkingDirectory(dir);
      auto before = tree(dir.path());
      ProgramResult r = runProgram({c.program, {c.option}, {}, dir.path(), "", ""});
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.errors, "");
      EXPECT_TRUE(r.output.starts_with(c.first)) << r.output;
      EXPECT_TRUE(r.output.ends_with(c.last)) << r.output;
      EXPECT_EQ(r.output.find("docs/"), std::string::npos) << r.output;
      EXPECT_EQ(tree(dir.path()), before);
    }
  }
}

TEST(InfoOptions, TallymoxKeepsItsAnswersForEverythingElse) {
  // Only the two options exactly, as the only argument: the rest is a call,
  // a switch or the syntax help as before.
  TempDir dir;
  fillWorkingDirectory(dir);
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--HELP"}, {"--help", "-f"}, {"-h"}, {"--vers"}}) {
    ProgramResult r = runProgram({"tallymox", arguments, {}, dir.path(), "", ""});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.output.starts_with("\r\ntallymox 1.0 - user statistics")) << arguments[0] << r.output;
  }
  ProgramResult call = runProgram({"tallymox", {"--vers"}, {}, dir.path(), "", ""});
  EXPECT_NE(call.output.find("--VERS not found."), std::string::npos) << call.output;
}
