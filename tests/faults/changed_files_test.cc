// Files that change under a running program, in-process: the station
// database truncated, replaced or removed (with its directory) between the
// load and a record read (a conversation's records stay; a command-line
// query, which reads its records as it goes, never mixes a replaced file
// in and never crashes or hangs on one cut short or written over), read
// errors on a file that opened, and files that cannot be opened (what
// chmod 000 does for a user other than root).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "common/env.h"
#include "tell/harkback.h"
#include "tell/mailbox_settings.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/data_directory.h"
#include "zelvanor/service/command_line.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/service/dialogue_menus.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/service/resident_entry.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/station_report.h"

namespace {

// Fails the opens of, the reads from or the writes to files whose path
// contains a text (a write as on a full disk).
class FaultEnv : public Env {
 public:
  std::string failOpens, failReads, failWrites;
  long write(int fd, const char* buffer, std::size_t count) override {
    if (!failWrites.empty() && paths_[fd].find(failWrites) != std::string::npos) return -ENOSPC;
    return Env::write(fd, buffer, count);
  }
  int open(const std::string& path, OpenMode mode) override {
    if (!failOpens.empty() && path.find(failOpens) != std::string::npos) return -EACCES;
    int fd = Env::open(path, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  long read(int fd, char* buffer, std::size_t count) override {
    if (!failReads.empty() && paths_[fd].find(failReads) != std::string::npos) return -EIO;
    return Env::read(fd, buffer, count);
  }
  long readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) override {
    if (!failReads.empty() && paths_[fd].find(failReads) != std::string::npos) return -EIO;
    return Env::readAt(fd, offset, buffer, count);
  }

 private:
  std::map<int, std::string> paths_;
};

class ChangedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    writeZelvanorData(dir);
    setEnv(&faults);
    e.settings.runMode = RunMode::resident;
    e.settings.useDataDirectory(dir.file("data") + "/");
    e.messages.dataDirectory = e.settings.dataDirectory;
    e.messages.currentLanguage = "E";
    e.host.useHandlers({{}, [this](std::string_view text) { return handleInputLine(e.resident, text); }, {}, {}});
    ASSERT_TRUE(loadStationDatabase(e.resident));
  }
  void TearDown() override { setEnv(nullptr); }

  std::uint8_t line(const std::string& text) { return runHandlerEntry(e.resident, EntryCall{2, text}); }
  // The record that station n reads into a buffer that held "?".
  std::string callsignRead(int n) {
    StationRecord record;
    e.conversation.readBuffer = StationRecord{};
    readStation(e.resident, n, record);
    return record.callsign.str();
  }

  TempDir dir;
  FaultEnv faults;
  TestEngine e;
};

TEST_F(ChangedFiles, TruncatedDatabaseChangesNothingUntilTheNextLoad) {
  int station = findStation(e.resident, "DB0QAM   ");
  ASSERT_GT(station, 0);
  std::filesystem::resize_file(dir.file("data/Zelvanor.FST"), 30);
  EXPECT_EQ(callsignRead(station), "DB0QAM   ");
  e.conversation.queryText = "DB0QAM   ";
  stationReport(e.resident);
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  EXPECT_EQ(line("C DB0QAM"), 0);
  EXPECT_FALSE(loadStationDatabase(e.resident));
  EXPECT_EQ(callsignRead(station), "DB0QAM   ");
}

TEST_F(ChangedFiles, ReplacedDatabaseIsSeenByTheNextLoad) {
  int last = e.database.stationCount;
  std::string lastCall = callsignRead(last);
  std::string fst = readWholeFile(dir.file("data/Zelvanor.FST"));
  // Two stations and no links: the last station of the load is not among them.
  std::string two = fst.substr(0, 4 + 48 * 2);
  two[0] = 2;
  two[1] = 0;
  two[2] = 0;
  two[3] = 0;
  writeWholeFile(dir.file("data/Zelvanor.FST"), two);
  EXPECT_EQ(callsignRead(last), lastCall);
  e.conversation.route.routeStartStation = 1;
  e.conversation.route.routeDestinationStation = static_cast<std::int16_t>(last);
  e.conversation.route.routeEntryCount = 2;
  reportRoute(e.resident);
  ASSERT_TRUE(loadStationDatabase(e.resident));
  EXPECT_EQ(e.database.stationCount, 2);
  EXPECT_EQ(callsignRead(last), "?");
}

TEST_F(ChangedFiles, DataDirectoryGoneAfterTheLoad) {
  std::string first = callsignRead(1);
  std::filesystem::remove_all(dir.file("data"));
  EXPECT_EQ(callsignRead(1), first);
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  // The station and its Zelvanor.STN line both come from what the load took.
  EXPECT_EQ(line("C DB0QAM"), 0);
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  EXPECT_EQ(line("C DB0XXX"), 0);  // not found: every text is the missing-text marker
  writeZelvanorData(dir);
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  EXPECT_EQ(line("C DB0QAM"), 0);
}

TEST_F(ChangedFiles, ReadErrorAtTheLoadEndsOnlyTheConversation) {
  e.host.useHandlers({{}, [this](std::string_view text) { return handleInputLine(e.resident, text); },
                      [this] {
                        loadStationDatabase(e.resident);
                        return 0;
                      },
                      {}});
  faults.failReads = "Zelvanor.FST";
  EXPECT_EQ(runHandlerEntry(e.resident, EntryCall{3, {}}), 1);
  faults.failReads.clear();
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  EXPECT_EQ(line("C DB0QAM"), 0);
  EXPECT_EQ(runHandlerEntry(e.resident, EntryCall{3, {}}), 0);
}

// The language file fails to read at a query's first message: the query
// ends with the error number, on the command line as in a conversation
// (which alone ends), and the next query reads the file again.
TEST_F(ChangedFiles, ALanguageFileReadErrorEndsTheQuery) {
  faults.failReads = "Zelvanor.E";
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  EXPECT_EQ(line("C DB0QAM"), 1);
  EXPECT_EQ(e.messages.readError, 0);
  faults.failReads.clear();
  e.conversation.dialogue.dialogueState = DialogueState::infoMenu;
  EXPECT_EQ(line("C DB0QAM"), 0);

  for (const char* query : {"DB0QAM", "/?"}) {
    TestEngine single;
    single.settings.useDataDirectory(dir.file("data") + "/");
    single.messages.dataDirectory = single.settings.dataDirectory;
    single.messages.currentLanguage = "E";
    single.settings.arguments = {"zelvanor", query};
    StringOutput output;
    Session session{single.settings, single.messages, single.database, output, single.conversation};
    faults.failReads = "Zelvanor.E";
    EXPECT_EQ(dispatchCommandLine(session), EIO) << query;
    faults.failReads.clear();
  }
}

// Zelvanor.SPK fails to read while /L: chooses a language: the query ends
// with the error number and the choice file stays as it was.
TEST_F(ChangedFiles, AChoiceFileReadErrorEndsTheQueryAndKeepsTheFile) {
  const std::string spk = readWholeFile(dir.file("data/Zelvanor.SPK"));
  TestEngine single;
  single.settings.useDataDirectory(dir.file("data") + "/");
  single.messages.dataDirectory = single.settings.dataDirectory;
  single.messages.currentLanguage = "E";
  single.settings.arguments = {"zelvanor", "/L:E"};
  StringOutput output;
  Session session{single.settings, single.messages, single.database, output, single.conversation};
  faults.failReads = "Zelvanor.SPK";
  EXPECT_EQ(dispatchCommandLine(session), EIO);
  faults.failReads.clear();
  EXPECT_EQ(readWholeFile(dir.file("data/Zelvanor.SPK")), spk);
  EXPECT_FALSE(std::filesystem::exists(dir.file("data/Zelvanor.TMP")));
}

// On the command line a read error ends the query with its error number
// and nothing of the answer: the station list read for a station report,
// the database read for /STAT, the exclusion file read for a route.
TEST_F(ChangedFiles, AReadErrorOnTheCommandLineGivesItsNumberAndNoAnswer) {
  struct Case {
    const char* failing;
    std::vector<std::string> words;
  } cases[] = {
      {"Zelvanor.STN", {"DB0QAM"}},
      {"Zelvanor.FST", {"/STAT"}},
      {"Zelvanor.FST", {"DB0QAM", "DB0AAA"}},
      {"Zelvanor.N_V", {"DB0QAM", "DB0AAA"}},
  };
  writeWholeFile(dir.file("data/Zelvanor.N_V"), "DB0XXX\r\n");
  for (const Case& c : cases) {
    TestEngine query;
    query.settings.useDataDirectory(dir.file("data") + "/");
    query.messages.dataDirectory = query.settings.dataDirectory;
    query.messages.currentLanguage = "E";
    query.settings.arguments = {"zelvanor"};
    for (const std::string& word : c.words) query.settings.arguments.push_back(word);
    StringOutput output;
    Session session{query.settings, query.messages, query.database, output, query.conversation};
    faults.failReads = c.failing;
    EXPECT_EQ(dispatchCommandLine(session), EIO) << c.failing;
    EXPECT_EQ(output.text(), "") << c.failing;
  }
}

// A connect script that cannot be written on a full disk: the query ends
// once with 28 after the route, its scratch file taken away on the way out
// and the old script left whole.
TEST_F(ChangedFiles, AFullDiskUnderTheConnectScriptEndsOnceAndKeepsTheOldScript) {
  TempDir work;
  work.write("HB9QCH.C", "old script\r\n");
  TestEngine query;
  query.settings.useDataDirectory(dir.file("data") + "/");
  query.messages.dataDirectory = query.settings.dataDirectory;
  query.messages.currentLanguage = "E";
  query.settings.arguments = {"zelvanor", "DB0QUL", "HB9QCH", "C"};
  StringOutput output;
  Session session{query.settings, query.messages, query.database, output, query.conversation};
  faults.failWrites = ".$$$";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  const int code = dispatchCommandLine(session);
  std::filesystem::current_path(before);
  EXPECT_EQ(code, ENOSPC);
  EXPECT_NE(output.text().find("HB9QCH\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(output.text().ends_with(")\r\n"));  // nothing after the route's summary line
  EXPECT_EQ(work.read("HB9QCH.C"), "old script\r\n");
  EXPECT_FALSE(work.exists("HB9QCH.$$$"));
}

// Runs `change` before the positioned read number `at` (from 1) of
// Zelvanor.FST, and fails every read of it from there when `failing`.
class ChangingDatabase : public Env {
 public:
  int at = 0;
  std::function<void()> change;
  bool failing = false;
  int reads = 0;
  int open(const std::string& path, OpenMode mode) override {
    int fd = Env::open(path, mode);
    if (fd >= 0 && path.ends_with("Zelvanor.FST")) database_.insert(fd);
    return fd;
  }
  int close(int fd) override {
    database_.erase(fd);
    return Env::close(fd);
  }
  long read(int fd, char* buffer, std::size_t count) override {
    if (database_.count(fd) != 0) ADD_FAILURE() << "a query reads the database by position only";
    return Env::read(fd, buffer, count);
  }
  long readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) override {
    if (database_.count(fd) != 0 && ++reads == at) {
      if (change) change();
      if (failing) failed_ = fd;
    }
    if (fd == failed_) return -EIO;
    return Env::readAt(fd, offset, buffer, count);
  }

 private:
  std::set<int> database_;
  int failed_ = -1;
};

class ChangedDatabaseQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    writeZelvanorData(dir);
    fst = dir.file("data/Zelvanor.FST");
    original = readWholeFile(fst);
    // The same counts over bytes of no sense: callsigns, station numbers
    // and lengths anywhere in their ranges.
    scrambled = original;
    std::uint32_t x = 2463534242u;
    for (std::size_t i = 4; i < scrambled.size(); ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      scrambled[i] = static_cast<char>(x);
    }
    setEnv(&changing);
  }
  void TearDown() override { setEnv(nullptr); }

  struct Answer {
    int code;
    std::string text;
    int reads;
  };
  // The query answered with the database as it is, the change made at read `at`.
  Answer ask(const std::vector<std::string>& words, int at, std::function<void()> change, bool failing = false) {
    writeWholeFile(fst, original);
    changing.at = at;
    changing.change = std::move(change);
    changing.failing = failing;
    changing.reads = 0;
    TestEngine query;
    query.settings.useDataDirectory(dir.file("data") + "/");
    query.messages.dataDirectory = query.settings.dataDirectory;
    query.messages.currentLanguage = "E";
    query.settings.arguments = {"zelvanor"};
    query.settings.arguments.insert(query.settings.arguments.end(), words.begin(), words.end());
    StringOutput output;
    Session session{query.settings, query.messages, query.database, output, query.conversation};
    int code = dispatchCommandLine(session);
    return {code, output.text(), changing.reads};
  }

  // A station report, a field, a frequency, a prefix, a route.
  const std::vector<std::vector<std::string>> queries{
      {"DB0QAM"}, {"JN58"}, {"438.325"}, {"DB0Q"}, {"DB0QUL", "HB9QCH"}, {"/STAT"}};
  TempDir dir;
  std::string fst, original, scrambled;
  ChangingDatabase changing;
};

TEST_F(ChangedDatabaseQueries, AFileRenamedOverTheDatabaseIsNeverMixedIn) {
  for (const auto& words : queries) {
    const Answer plain = ask(words, 0, {});
    ASSERT_EQ(plain.code, 0) << words[0];
    ASSERT_GT(plain.text.size(), 30u) << words[0];
    for (int at = 1; at <= plain.reads; ++at) {
      Answer changed = ask(words, at, [&] {
        writeWholeFile(dir.file("data/new.FST"), scrambled);
        std::filesystem::rename(dir.file("data/new.FST"), fst);
      });
      EXPECT_EQ(changed.code, 0) << words[0] << " at read " << at;
      EXPECT_EQ(changed.text, plain.text) << words[0] << " at read " << at;
    }
  }
}

// Cut short anywhere, or written over in place with bytes of no sense: the
// answer may be short or odd, but every query ends, without a crash.
TEST_F(ChangedDatabaseQueries, AFileCutOrWrittenOverInPlaceEndsEveryQuery) {
  const std::vector<std::function<void()>> changes{
      [&] { std::filesystem::resize_file(fst, 4 + 48 * 20 + 7); },
      [&] { std::filesystem::resize_file(fst, original.size() - 30); },
      [&] { std::filesystem::resize_file(fst, 2); },
      [&] { writeWholeFile(fst, scrambled); },
  };
  for (const auto& words : queries) {
    const int reads = ask(words, 0, {}).reads;
    for (int at = 1; at <= reads; ++at)
      for (std::size_t c = 0; c < changes.size(); ++c)
        EXPECT_EQ(ask(words, at, changes[c]).code, 0) << words[0] << " at read " << at << ", change " << c;
  }
}

// A read error after the load: the query ends with its number and answers
// nothing.
TEST_F(ChangedDatabaseQueries, AReadErrorInTheMiddleOfAQueryGivesItsNumberAndNoAnswer) {
  for (const auto& words : queries) {
    const int reads = ask(words, 0, {}).reads;
    for (int at = 2; at <= reads; ++at) {
      Answer failed = ask(words, at, {}, true);
      EXPECT_EQ(failed.code, EIO) << words[0] << " at read " << at;
      EXPECT_EQ(failed.text, "") << words[0] << " at read " << at;
    }
  }
}

TEST_F(ChangedFiles, UnreadableDatabaseIsALoadError) {
  faults.failOpens = "Zelvanor.FST";
  EXPECT_FALSE(loadStationDatabase(e.resident));
}

TEST(UnreadableMailboxFiles, TellToolsSayWhatFailedAndKeepTheList) {
  TempDir dir;
  writeMailbox(dir);
  std::string list = dir.read(kFaultListPath);
  std::string here = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  FaultEnv faults;
  setEnv(&faults);
  faults.failOpens = "init.zub";
  MailboxSettings settings;
  int readError = 0;
  EXPECT_EQ(readMailboxSettings(settings, readError), FailureLine("Error reading INIT.ZUB"));
  EXPECT_EQ(readError, 0);
  for (const char* file : {"bulletin.zub", "list.zub"}) {
    faults.failOpens = file;
    EXPECT_EQ(runHarkback(), 0);
    EXPECT_EQ(dir.read(kFaultListPath), list) << file;
    EXPECT_FALSE(dir.exists("harkback.imp")) << file;
  }
  setEnv(nullptr);
  ASSERT_EQ(chdir(here.c_str()), 0);
}

}  // namespace
