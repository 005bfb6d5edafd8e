// Sources that are not text files, and every way the database can fail to
// be written: a clear line on standard error, exit code 1, never a hang,
// and the old database as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/zelvcomp/zelvcomp_test_support.h"

namespace {

// Two stations and, in kLinks, one link between them; the size check in the last test rests on
// these counts.
const std::string kStations = "DB0AAA,0,9405,0,0,0,,,,,,\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n";
const std::string kLinks = "DB0AAA,DB0BBB,0,0,9405,1200,0,10\r\n";

void makeSources(const TempDir& dir) {
  dir.write("Zelvanor.STN", kStations);
  dir.write("Zelvanor.LNK", kLinks);
  // Deliberately not a valid database: any rewrite, even one with the right records, differs from
  // this text and shows in the comparison.
  dir.write("Zelvanor.FST", "old database");
}

void replaceBy(const TempDir& dir, const char* name, const std::function<void(const std::string&)>& make) {
  // The name has to be free first, since mkfifo and create_symlink both fail on an existing entry.
  std::filesystem::remove_all(dir.file(name));
  make(dir.file(name));
}

void directory(const std::string& path) { std::filesystem::create_directory(path); }
void fifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }
// The target need not exist: "nowhere" gives a dangling link, so the open itself fails.
void linkTo(const char* target, const std::string& path) { std::filesystem::create_symlink(target, path); }
void sparse(const std::string& path) {
  writeWholeFile(path, kStations);
  // truncate lengthens the file with zero bytes that take no disk space; 2097153 is 2 * 1024 *
  // 1024 + 1.
  ASSERT_EQ(truncate(path.c_str(), 2097153), 0);  // one byte more than a source may hold
}

}  // namespace

TEST(ZelvcompFiles, OnlyRegularFilesWithinTheLimitAreRead) {
  struct Case {
    const char* file;
    std::function<void(const std::string&)> make;
    std::string errors;
  };
  // A plain open of a FIFO for reading blocks until a writer comes, and /dev/zero never ends, so a
  // reader that did not look at the file type first would hang in these rows.
  const Case cases[] = {
      {"Zelvanor.STN", directory, "Zelvanor.STN: is a directory, not a text file\n"},
      {"Zelvanor.STN", fifo, "Zelvanor.STN: is not a regular file (a FIFO, a device or a socket)\n"},
      {"Zelvanor.LNK", fifo, "Zelvanor.LNK: is not a regular file (a FIFO, a device or a socket)\n"},
      {"Zelvanor.STN", [](const std::string& p) { linkTo("/dev/zero", p); },
       "Zelvanor.STN: is not a regular file (a FIFO, a device or a socket)\n"},
      {"Zelvanor.LNK", sparse, "Zelvanor.LNK: longer than the 2097152 bytes a source may hold\n"},
      {"Zelvanor.STN", [](const std::string& p) { linkTo("nowhere", p); },
       "Zelvanor.STN: cannot be opened: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    makeSources(dir);
    replaceBy(dir, c.file, c.make);
    ProgramResult result = runZelvcomp(dir);
    EXPECT_EQ(result.exitCode, 1) << c.errors;
    // Compared whole, so a second message, or one about the other source, fails the case too.
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(dir.read("Zelvanor.FST"), "old database") << c.errors;
  }
}

TEST(ZelvcompFiles, LongestSourcesWithinTheLimitAreTaken) {
  // 5000 stations on lines of 255 characters: what the tables take at most.
  TempDir dir;
  std::string stations;
  for (int i = 0; i < 5000; ++i) {
    // Counting from 10000 keeps the callsigns distinct and equally long, S10000 to S14999. The
    // fill then goes into the last field; with CR LF the file has 5000 * 257 = 1285000 bytes, well
    // under the limit of 2097152.
    std::string line = "S" + std::to_string(10000 + i) + ",0,9405,0,0,0,,,,,,";
    stations += line + std::string(255 - line.size(), 'x') + "\r\n";
  }
  dir.write("Zelvanor.STN", stations);
  // An empty link list is valid input and gives zero link records, whereas a missing one is an
  // error.
  dir.write("Zelvanor.LNK", "");
  ProgramResult result = runZelvcomp(dir);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "Zelvanor.FST: 5000 station records, 0 link records\n");
}

TEST(ZelvcompFiles, WriteFailuresNameTheFileAndTheReason) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> fault;
    std::string stdoutPath;
    std::string errors;
    bool databaseWritten;
  };
  // The rows fail at successive stages: creating the scratch file, putting it in the database's
  // place, and reporting the result. By the last one the new database is already in place, so
  // databaseWritten is true although the exit code is still 1.
  const Case cases[] = {
      {"scratch file is a directory", [](const TempDir& d) { d.makeDirectory("Zelvanor.$$$"); }, "",
       "Zelvanor.$$$: cannot be created: Is a directory; Zelvanor.FST is left as it was\n", false},
      {"database is a directory",
       [](const TempDir& d) { replaceBy(d, "Zelvanor.FST", directory); }, "",
       "Zelvanor.FST: cannot be replaced: Is a directory\n", false},
      {"standard output on a full disk", [](const TempDir&) {}, "/dev/full",
       "zelvcomp: standard output cannot be written: No space left on device\n", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    makeSources(dir);
    c.fault(dir);
    // Filled in directly because runZelvcomp offers no way to choose where standard output goes.
    ProgramRun run{"zelvcomp", {}, {}, dir.path(), "", c.stdoutPath};
    ProgramResult result = runProgram(run);
    EXPECT_EQ(result.exitCode, 1) << c.what;
    EXPECT_EQ(result.errors, c.errors) << c.what;
    // In the second case the database is itself a directory, with no old content to compare.
    if (!c.databaseWritten && !std::filesystem::is_directory(dir.file("Zelvanor.FST"))) {
      EXPECT_EQ(dir.read("Zelvanor.FST"), "old database") << c.what;
    }
    if (c.databaseWritten) {
      // 4 bytes, 48 for each station record and 25 for each link record make 4 + 96 + 50 = 150.
      // The single line of kLinks yields two link records.
      EXPECT_EQ(dir.read("Zelvanor.FST").size(), 4u + 2 * 48 + 2 * 25) << c.what;
    }
    // What zelvcomp created it removed again; a directory in the way it leaves alone.
    std::error_code ignored;
    // symlink_status does not follow links, so even a dangling link left behind would count as a
    // leftover.
    auto scratch = std::filesystem::symlink_status(dir.file("Zelvanor.$$$"), ignored);
    EXPECT_TRUE(scratch.type() == std::filesystem::file_type::not_found ||
                scratch.type() == std::filesystem::file_type::directory)
        << c.what;
  }
}
