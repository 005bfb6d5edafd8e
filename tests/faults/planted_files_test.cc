// Links and odd files planted in a mailbox by another local account, at
// every name a program makes or takes as its own: the scratch files that
// replace a file, harkmail's claim, the step records and the run lock.
// Whatever stands there, no file outside the mailbox changes and a link is
// never followed. A scratch name is made fresh (what stood there is
// removed, the run goes on as usual; a directory stops it with a line
// naming it); a claim, step record or lock that is not a regular file of
// the running account stops the run with a line naming it and why, and
// nothing is sent.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/faults/fault_fixture.h"

namespace {

namespace fs = std::filesystem;

enum class Planted { linkOutside, danglingLink, fifo, directory, otherOwner };

const char* describe(Planted kind) {
  switch (kind) {
    case Planted::linkOutside: return "link to a file outside";
    case Planted::danglingLink: return "dangling link";
    case Planted::fifo: return "FIFO";
    case Planted::directory: return "directory";
    case Planted::otherOwner: return "another account's file";
  }
  return "";
}

// What a refusal of each kind says.
const char* reason(Planted kind) {
  switch (kind) {
    case Planted::linkOutside:
    case Planted::danglingLink: return "is a symbolic link";
    case Planted::fifo: return "is not a regular file";
    case Planted::directory: return "Is a directory";
    case Planted::otherOwner: return "belongs to another account";
  }
  return "";
}

constexpr uid_t kOtherAccount = 54321;
const std::string kVictimText = "keep me\r\n";

void plant(const TempDir& dir, const std::string& name, Planted kind, const TempDir& outside) {
  std::string path = dir.file(name);
  switch (kind) {
    case Planted::linkOutside: fs::create_symlink(outside.file("victim"), path); break;
    case Planted::danglingLink: fs::create_symlink(outside.file("none"), path); break;
    case Planted::fifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    case Planted::directory: dir.makeDirectory(name); break;
    case Planted::otherOwner:
      dir.write(name, "planted\r\n");
      ASSERT_EQ(chown(path.c_str(), kOtherAccount, kOtherAccount), 0);
      break;
  }
}

fs::file_type typeAt(const TempDir& dir, const std::string& name) {
  std::error_code ignored;
  return fs::symlink_status(dir.file(name), ignored).type();
}

struct Tool {
  const char* program;
  std::vector<std::string> arguments;
  std::function<void(const TempDir&)> setUp;
  std::function<bool(const TempDir&)> done;  // the run did its work (sent, wrote)
  std::vector<std::string> environment;       // with "@" for the directory
};

void mailbox(const TempDir& dir) {
  writeMailbox(dir, 2);
  dir.write("tell.dat", "ALLE @ WW Test\r\n");
}

void zelvcompSources(const TempDir& dir) {
  writeZelvanorData(dir);
  fs::remove(dir.file("data/Zelvanor.FST"));
}

const Tool kHarkback{"harkback", {}, mailbox, [](const TempDir& d) { return d.exists("harkback.imp"); }, {}};
const Tool kHarkpost{"harkpost", {}, writeAnsweredMailbox, [](const TempDir& d) { return d.exists("harkpost.imp"); }, {}};
const Tool kHarkmail{"harkmail", {}, mailbox, [](const TempDir& d) { return d.exists("harkmail.imp"); }, {}};
const Tool kTallymox{"tallymox", {"DL0ABA", "-f"}, [](const TempDir& d) { writeTallymoxFiles(d); },
                     [](const TempDir& d) { return d.exists("import/DL0ABA.IMP"); }, {}};
const Tool kZelvcomp{"zelvcomp", {"@/data"}, zelvcompSources,
                     [](const TempDir& d) { return d.exists("data/Zelvanor.FST"); }, {}};
// The sysop's lists in src/, with a station the data directory lacks, put
// into data/ as one set.
void zelvcompStaged(const TempDir& dir) {
  writeZelvanorData(dir);
  dir.makeDirectory("src");
  dir.write("src/Zelvanor.STN",
            dir.read("data/Zelvanor.STN") + "DB0NEW,0,2412,0,7,1,438.100,9600,NEW,JN58SF,Test site,\r\n");
  dir.write("src/Zelvanor.LNK", dir.read("data/Zelvanor.LNK"));
}
const Tool kZelvcompInto{"zelvcomp", {"@/src", "--into", "@/data"}, zelvcompStaged,
                         [](const TempDir& d) { return d.read("data/Zelvanor.STN").find("DB0NEW") != std::string::npos; },
                         {}};
const Tool kZelvanor{"zelvanor", {"/L:G"}, [](const TempDir& d) { writeZelvanorData(d); },
                     [](const TempDir& d) { return d.read("data/Zelvanor.SPK").starts_with("G"); },
                     {"ZELVDATA=@/data"}};

const Tool kConnectScript{"zelvanor", {"DB0QST", "DB0QAM", "C"}, [](const TempDir& d) { writeZelvanorData(d); },
                          [](const TempDir& d) { return d.exists("DB0QAM.C"); },
                          {"ZELVDATA=@/data", "OWNQTH=JN58SE"}};

enum class Kind { scratch, refused };

struct Name {
  const Tool* tool;
  std::string name;
  Kind kind;
  std::string shown;  // how the tool's line names it
};

const Name kNames[] = {
    {&kHarkback, "info/info/t/list.$$$", Kind::scratch, "info/info/t/list.$$$"},
    {&kHarkback, "harkback.$$$", Kind::scratch, "harkback.$$$"},
    {&kHarkpost, "info/info/t/list.$$$", Kind::scratch, "info/info/t/list.$$$"},
    {&kHarkpost, "harkpost.$$$", Kind::scratch, "harkpost.$$$"},
    {&kHarkmail, "harkmail.$$$", Kind::scratch, "harkmail.$$$"},
    {&kTallymox, "import/DL0ABA.$TM", Kind::scratch, "DL0ABA.$TM"},
    {&kZelvcomp, "data/Zelvanor.$$$", Kind::scratch, "Zelvanor.$$$"},
    {&kZelvcompInto, "data/Zelvanor.$ST", Kind::scratch, ""},
    {&kZelvcompInto, "data/Zelvanor.$LN", Kind::scratch, ""},
    {&kZelvcompInto, "data/Zelvanor.$$$", Kind::scratch, ""},
    {&kZelvanor, "data/Zelvanor.TMP", Kind::scratch, ""},
    {&kConnectScript, "DB0QAM.$$$", Kind::scratch, ""},
    {&kHarkmail, "tell.wrk", Kind::refused, "TELL.WRK"},
    {&kHarkmail, "harkmail.stp", Kind::refused, "HARKMAIL.STP"},
    {&kHarkback, "list.stp", Kind::refused, "LIST.STP"},
    {&kHarkpost, "list.stp", Kind::refused, "LIST.STP"},
    {&kHarkback, "tell.lck", Kind::refused, "TELL.LCK"},
    {&kHarkpost, "tell.lck", Kind::refused, "TELL.LCK"},
    {&kHarkmail, "tell.lck", Kind::refused, "TELL.LCK"},
};

std::vector<std::string> withDirectory(std::vector<std::string> texts, const TempDir& dir) {
  for (std::string& text : texts)
    if (std::size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, dir.path());
  return texts;
}

void checkEveryName(Planted kind) {
  for (const Name& n : kNames) {
    SCOPED_TRACE(std::string(n.tool->program) + ", " + describe(kind) + " at " + n.name);
    TempDir dir, outside;
    outside.write("victim", kVictimText);
    n.tool->setUp(dir);
    std::string list = dir.exists(kFaultListPath) ? dir.read(kFaultListPath) : "";
    plant(dir, n.name, kind, outside);
    ProgramRun run;
    run.program = n.tool->program;
    run.arguments = withDirectory(n.tool->arguments, dir);
    run.environment = withDirectory(n.tool->environment, dir);
    run.directory = dir.path();
    ProgramResult result = runProgram(run);

    EXPECT_EQ(outside.read("victim"), kVictimText);
    EXPECT_FALSE(outside.exists("none"));
    if (n.kind == Kind::scratch && kind != Planted::directory) {
      EXPECT_TRUE(n.tool->done(dir)) << result.output << result.errors;
      EXPECT_EQ(typeAt(dir, n.name), fs::file_type::not_found);
      continue;
    }
    // Stopped: nothing sent, the mailbox's files as they were, the planted
    // entry left as it stands, and a line that names it and why.
    EXPECT_FALSE(n.tool->done(dir)) << result.output << result.errors;
    if (!list.empty()) {
      EXPECT_EQ(dir.read(kFaultListPath), list);
    }
    if (dir.exists("tell.dat")) {
      EXPECT_EQ(dir.read("tell.dat"), "ALLE @ WW Test\r\n");
    }
    EXPECT_NE(typeAt(dir, n.name), fs::file_type::not_found);
    if (!n.shown.empty()) {
      std::string said = result.output + result.errors;
      EXPECT_NE(said.find(n.shown), std::string::npos) << said;
      EXPECT_NE(said.find(reason(kind)), std::string::npos) << said;
    }
  }
}

}  // namespace

TEST(PlantedFiles, LinksAndOddFilesAtEveryNameChangeNothingOutside) {
  for (Planted kind : {Planted::linkOutside, Planted::danglingLink, Planted::fifo, Planted::directory})
    checkEveryName(kind);
}

TEST(PlantedFiles, AnotherAccountsFileAtEveryName) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another account";
  checkEveryName(Planted::otherOwner);
}
