// zelvcomp SRCDIR --into DATADIR: the sysop's lists stay as they are, and
// zelvanor's data directory gets the three files as one set, or, when
// anything fails, nothing at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "common/directory_lock.h"
#include "common/env.h"
#include "tests/zelvcomp/zelvcomp_test_support.h"
#include "tools/zelvcomp/diagnostics.h"
#include "tools/zelvcomp/install_set.h"

namespace {

// "Nürnberg" as a UTF-8 editor saves it, and as zelvanor reads it.
const std::string kStationsUtf8 = "DB0AAA,0,9405,0,0,0,,,,,N\xC3\xBCrnberg,Turm\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n";
const std::string kStations437 = "DB0AAA,0,9405,0,0,0,,,,,N\x81rnberg,Turm\r\nDB0BBB,2,9405,0,0,0,,,,,,\r\n";
const std::string kLinks = "DB0AAA,DB0BBB,0,0,9405,1200,0,10\r\n";

struct FileState {
  std::string bytes;
  std::int64_t modified = 0;
  bool operator==(const FileState&) const = default;
};

// Every entry of a directory with its bytes and time, to show that nothing changed.
std::map<std::string, FileState> snapshot(const std::string& directory) {
  std::map<std::string, FileState> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    struct stat status {};
    lstat(entry.path().c_str(), &status);
    std::string bytes = entry.is_regular_file() ? readWholeFile(entry.path()) : "(not a file)";
    files[entry.path().filename()] = {bytes, static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                                                 status.st_mtim.tv_nsec};
  }
  return files;
}

std::set<std::string> names(const std::string& directory) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) found.insert(entry.path().filename());
  return found;
}

// A sysop's place `src` with the lists and a data directory `data` with the
// sample's language files, as the package seeds them.
class ZelvcompInto : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("src/Zelvanor.STN", kStationsUtf8);
    dir.write("src/Zelvanor.LNK", kLinks);
    for (const char* name : {"Zelvanor.G", "Zelvanor.E", "Zelvanor.SPK"})
      dir.write(std::string("data/") + name, readWholeFile(std::string(SAMPLE_DATA_DIR) + "/" + name));
  }
  ProgramResult compile(const std::string& into = "data") { return runZelvcomp(dir, {"src", "--into", into}); }
  ProgramResult query(const std::string& callsign, const std::string& data = "data") {
    ProgramRun run;
    run.program = "zelvanor";
    run.arguments = {callsign};
    run.environment = {"ZELVDATA=" + dir.file(data)};
    run.directory = dir.path();
    return runProgram(run);
  }
  TempDir dir;
};

TEST_F(ZelvcompInto, PutsTheSetInCodePage437AndLeavesTheListsAsTheyAre) {
  ProgramResult result = compile();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "data/Zelvanor.FST: 2 station records, 2 link records\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(dir.read("src/Zelvanor.STN"), kStationsUtf8);
  EXPECT_EQ(names(dir.file("src")), (std::set<std::string>{"Zelvanor.STN", "Zelvanor.LNK"}));
  EXPECT_EQ(dir.read("data/Zelvanor.STN"), kStations437);
  EXPECT_EQ(dir.read("data/Zelvanor.LNK"), kLinks);
  EXPECT_EQ(names(dir.file("data")), (std::set<std::string>{"Zelvanor.E", "Zelvanor.G", "Zelvanor.SPK", "Zelvanor.STN",
                                                            "Zelvanor.LNK", "Zelvanor.FST"}));

  // The same database as the lists compiled in place, and zelvanor takes it at once.
  dir.write("inplace/Zelvanor.STN", kStations437);
  dir.write("inplace/Zelvanor.LNK", kLinks);
  ASSERT_EQ(runZelvcomp(dir, {"inplace"}).exitCode, 0);
  EXPECT_EQ(dir.read("data/Zelvanor.FST"), dir.read("inplace/Zelvanor.FST"));
  ProgramResult answer = query("DB0AAA");
  EXPECT_EQ(answer.errors, "");
  EXPECT_NE(answer.output.find("N\x81rnberg"), std::string::npos) << answer.output;

  // Again at once: the data directory's lists are replaced, still older than their database.
  ASSERT_EQ(compile().exitCode, 0);
  EXPECT_EQ(query("DB0AAA").output, answer.output);
}

TEST_F(ZelvcompInto, AnyFailureLeavesTheDataDirectoryAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> arrange;
    std::string errors;
  };
  const Case cases[] = {
      {"a bad line", [](const TempDir& d) { d.write("src/Zelvanor.STN", kStationsUtf8 + "DB0CCC,9,9405,0,0,0,,,,,,\r\n"); },
       "src/Zelvanor.STN:3: kind \"9\" is not a number from 0 to 4\n"},
      {"a list missing", [](const TempDir& d) { std::filesystem::remove(d.file("src/Zelvanor.LNK")); },
       "src/Zelvanor.LNK: cannot be opened: No such file or directory\n"},
      {"a directory in the place of the link list",
       [](const TempDir& d) {
         std::filesystem::remove(d.file("data/Zelvanor.LNK"));
         d.makeDirectory("data/Zelvanor.LNK");
       },
       "data/Zelvanor.LNK: is in the way: not a regular file; data is left as it was\n"},
      {"a directory in the place of a scratch file", [](const TempDir& d) { d.makeDirectory("data/Zelvanor.$$$"); },
       "data/Zelvanor.$$$: cannot be created: Is a directory; data is left as it was\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fresh;
    fresh.write("src/Zelvanor.STN", kStationsUtf8);
    fresh.write("src/Zelvanor.LNK", kLinks);
    fresh.makeDirectory("data");
    ASSERT_EQ(runZelvcomp(fresh, {"src", "--into", "data"}).exitCode, 0);
    c.arrange(fresh);
    const auto before = snapshot(fresh.file("data"));
    ProgramResult result = runZelvcomp(fresh, {"src", "--into", "data"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(snapshot(fresh.file("data")), before);
  }
}

TEST_F(ZelvcompInto, ADataDirectoryThatIsNotOneOrIsTheListsOwnIsRefused) {
  struct Case {
    std::string into;
    int exitCode;
    std::string errors;
  };
  dir.write("file", "x");
  const Case cases[] = {
      {"missing", 1, "missing: cannot be reached: No such file or directory\n"},
      {"file", 1, "file: is not a directory\n"},
      {"src/", 2, "src/: is the directory of the lists as well; compile them in place with zelvcomp src\n"},
      {"./src", 2, "./src: is the directory of the lists as well; compile them in place with zelvcomp src\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.into);
    ProgramResult result = compile(c.into);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(dir.read("src/Zelvanor.STN"), kStationsUtf8);
  }
  EXPECT_EQ(runZelvcomp(dir, {"src", "--into"}).exitCode, 2);
  EXPECT_EQ(runZelvcomp(dir, {"src", "--into", ""}).exitCode, 2);
}

TEST_F(ZelvcompInto, AsAUserWhoMayNotWriteTheDataDirectory) {
  ASSERT_EQ(compile().exitCode, 0);
  const auto before = snapshot(dir.file("data"));
  chmod(dir.path().c_str(), 0755);
  chmod(dir.file("data").c_str(), 0555);
  ProgramRun run;
  // A copy in the test's directory: the unprivileged user may not reach the
  // build tree (a package build's lies in a private directory).
  run.program = dir.file("zelvcomp");
  writeWholeFile(run.program, readWholeFile(programPath("zelvcomp")));
  chmod(run.program.c_str(), 0755);
  run.arguments = {"src", "--into", "data"};
  run.directory = dir.path();
  if (geteuid() == 0) run.userId = 65534;
  ProgramResult result = runProgram(run);
  chmod(dir.file("data").c_str(), 0755);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "data/Zelvanor.$ST: cannot be created: Permission denied; data is left as it was\n");
  EXPECT_EQ(snapshot(dir.file("data")), before);
}

// Counts the exclusive lock attempts on the way to the system.
class LockWatch : public Env {
 public:
  LockWatch() { setEnv(this); }
  ~LockWatch() override { setEnv(nullptr); }
  int lockDirectory(const std::string& path, bool exclusive, bool wait) override {
    if (exclusive) ++exclusiveAttempts;
    return Env::lockDirectory(path, exclusive, wait);
  }
  std::atomic<int> exclusiveAttempts = 0;
};

// While a query holds the set lock, the data directory stays as it is.
TEST_F(ZelvcompInto, TheSetWaitsForTheQueriesThatHoldTheLock) {
  ASSERT_EQ(compile().exitCode, 0);
  const auto before = snapshot(dir.file("data"));
  LockWatch watch;
  DirectoryLock query;
  ASSERT_EQ(query.take(dir.file("data"), DirectoryLock::Kind::shared, false), 0);
  bool installed = false;
  std::thread zelvcomp([&] {
    Diagnostics diagnostics;
    installed = installStationSet({"DB0NEW,2,9405,0,0,0,,,,,,\r\n", "", std::string("\x01\0\0\0", 4) + std::string(48, 'x')},
                                  dir.file("data"), diagnostics);
  });
  for (int i = 0; i < 1000 && watch.exclusiveAttempts == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(watch.exclusiveAttempts, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(snapshot(dir.file("data")), before);
  query.release();
  zelvcomp.join();
  EXPECT_TRUE(installed);
  EXPECT_EQ(dir.read("data/Zelvanor.STN"), "DB0NEW,2,9405,0,0,0,,,,,,\r\n");
  EXPECT_FALSE(dir.exists("data/Zelvanor.$$$"));
}

// The sysop's round: an edit saved in a UTF-8 editor, a compile that fails
// on a bad line, the line mended, a good compile, and back again, while
// queries run beside it without a pause. Every answer is wholly the old
// network's or the new one's: never "out of date", never the database of one
// with the station list of the other.
TEST_F(ZelvcompInto, QueriesBesideTheSysopsEditsSeeOneWholeNetworkOrTheOther) {
  const std::string sample = SAMPLE_DATA_DIR;
  const std::string listA = readWholeFile(sample + "/Zelvanor.STN");
  // The station's date lives in the database, its site in the list: a mix
  // would show one of them changed without the other.
  std::string listB = listA;
  listB.replace(listB.find("DB0QAM,0,9511,"), 14, "DB0QAM,0,9601,");
  listB.replace(listB.find("Muenchen-Nord"), 13, "M\xC3\xBCnchen-Nord");
  const std::string badLine = "DB0XXX,9,9405,0,0,0,,,,,,\r\n";
  dir.write("src/Zelvanor.LNK", readWholeFile(sample + "/Zelvanor.LNK"));
  for (const char* name : {"Zelvanor.G", "Zelvanor.E", "Zelvanor.SPK"}) dir.write(std::string("b/") + name, dir.read(std::string("data/") + name));

  dir.write("src/Zelvanor.STN", listB);
  ASSERT_EQ(compile("b").exitCode, 0);
  const std::string answerB = query("DB0QAM", "b").output;
  dir.write("src/Zelvanor.STN", listA);
  ASSERT_EQ(compile().exitCode, 0);
  const std::string answerA = query("DB0QAM").output;
  const std::string setA = dir.read("data/Zelvanor.STN") + dir.read("data/Zelvanor.FST");
  ASSERT_NE(answerA.find("11/95"), std::string::npos) << answerA;
  ASSERT_NE(answerA.find("Muenchen-Nord"), std::string::npos) << answerA;
  ASSERT_NE(answerB.find("01/96"), std::string::npos) << answerB;
  ASSERT_NE(answerB.find("M\x81nchen-Nord"), std::string::npos) << answerB;

  std::mutex mutex;
  std::vector<ProgramResult> answers;
  std::atomic<bool> stop = false;
  auto queries = [&] {
    while (!stop) {
      ProgramResult answer = query("DB0QAM");
      std::lock_guard<std::mutex> hold(mutex);
      answers.push_back(answer);
    }
  };
  auto answered = [&] {
    std::lock_guard<std::mutex> hold(mutex);
    return answers.size();
  };
  // Lets the queries answer a few times.
  auto letQueriesRun = [&] {
    std::size_t before = answered();
    for (int i = 0; i < 2000 && answered() < before + 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  std::thread first(queries), second(queries);
  for (int round = 0; round < 6; ++round) {
    const std::string& list = round % 2 == 0 ? listB : listA;
    dir.write("src/Zelvanor.STN", list + badLine);
    letQueriesRun();
    ProgramResult failed = compile();
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.errors.find("src/Zelvanor.STN:"), std::string::npos) << failed.errors;
    letQueriesRun();
    dir.write("src/Zelvanor.STN", list);
    ProgramResult good = compile();
    EXPECT_EQ(good.exitCode, 0) << good.errors;
    letQueriesRun();
  }
  // Two runs at once, one of each network, take their turns: the set is
  // wholly the one that came last.
  dir.write("srcB/Zelvanor.STN", listB);
  dir.write("srcB/Zelvanor.LNK", dir.read("src/Zelvanor.LNK"));
  for (int round = 0; round < 4; ++round) {
    ProgramResult runA, runB;
    std::thread compileA([&] { runA = compile(); });
    std::thread compileB([&] { runB = runZelvcomp(dir, {"srcB", "--into", "data"}); });
    compileA.join();
    compileB.join();
    EXPECT_EQ(runA.exitCode, 0) << runA.errors;
    EXPECT_EQ(runB.exitCode, 0) << runB.errors;
    const std::string set = dir.read("data/Zelvanor.STN") + dir.read("data/Zelvanor.FST");
    EXPECT_TRUE(set == setA || set == dir.read("b/Zelvanor.STN") + dir.read("b/Zelvanor.FST"));
    letQueriesRun();
  }
  stop = true;
  first.join();
  second.join();

  std::size_t seenA = 0, seenB = 0;
  for (const ProgramResult& answer : answers) {
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_EQ(answer.errors, "");
    if (answer.output == answerA) {
      ++seenA;
    } else if (answer.output == answerB) {
      ++seenB;
    } else {
      ADD_FAILURE() << "neither network's answer:\n" << answer.output;
    }
  }
  EXPECT_GT(seenA, 0u);
  EXPECT_GT(seenB, 0u);
  EXPECT_EQ(names(dir.file("data")), (std::set<std::string>{"Zelvanor.E", "Zelvanor.G", "Zelvanor.SPK", "Zelvanor.STN",
                                                            "Zelvanor.LNK", "Zelvanor.FST"}));
}

}  // namespace
