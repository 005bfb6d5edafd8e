/*
 * Checks how a message number becomes a line of the current language's file, how Zelvanor.SPK
 * turns a key into a language, and how a new default is written back to it. The tests share a
 * catalog pointed at a temporary directory: they write files there, set currentLanguage or call
 * selectLanguage, and then ask for messages. beginQuery marks where a changed file may be noticed;
 * between two such calls the copy already read goes on answering. Subclasses of Env take the place
 * of the file system calls to count them, record their order or make one fail.
 */
#include "zelvanor/core/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/env.h"
#include "common/files.h"

#include "tests/support/capture_env.h"
#include "tests/support/language_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/data_directory.h"
#include "zelvanor/core/session_objects.h"

namespace {

class Messages : public ::testing::Test {
 protected:
  // The separator has to be part of dataDirectory, because file names are appended to it as it
  // stands.
  void SetUp() override { e.messages.dataDirectory = dir.path() + "/"; }
  TempDir dir;
  TestEngine e;
};

TEST_F(Messages, LineNIsMessageNAndEverythingElseIsTheMarker) {
  dir.write("Zelvanor.G", languageFile("G", 120));
  // The file holds 120 lines, so 1 and 120 are the two ends of the valid range; 121, 0 and
  // negative numbers give the marker instead of failing.
  e.messages.currentLanguage = "G";
  const std::string marker = "Text Missing at " + dir.path() + "/Zelvanor.G";
  EXPECT_EQ(messageText(e.messages, 1).str(), "G1");
  EXPECT_EQ(messageText(e.messages, 120).str(), "G120");
  EXPECT_EQ(messageText(e.messages, 121).str(), marker);
  EXPECT_EQ(messageText(e.messages, 0).str(), marker);
  EXPECT_EQ(messageText(e.messages, -3).str(), marker);
}

TEST_F(Messages, AnEditTakesEffectWithTheNextQuery) {
  e.messages.currentLanguage = "G";
  dir.write("Zelvanor.G", "old\r\n");
  EXPECT_EQ(messageText(e.messages, 1).str(), "old");
  dir.write("Zelvanor.G", "new\r\nline 2\r\n");
  // The file already has two lines here, but the copy read for the first message had one. That is
  // why message 2 is still the marker until beginQuery.
  EXPECT_EQ(messageText(e.messages, 1).str(), "old") << "one query answers from one copy";
  EXPECT_EQ(messageText(e.messages, 2).str(), "Text Missing at " + dir.file("Zelvanor.G"));
  beginQuery(e.messages);
  EXPECT_EQ(messageText(e.messages, 1).str(), "new");
  EXPECT_EQ(messageText(e.messages, 2).str(), "line 2");
}

TEST_F(Messages, MissingFileNamesTheFileAsTheProgramFormsIt) {
  // No such directory is needed: the marker repeats the directory with its backslashes, just as it
  // was joined to the file name.
  e.messages.dataDirectory = "C:\\DATA\\";
  e.messages.currentLanguage = "G";
  EXPECT_EQ(messageText(e.messages, 5).str(), "Text Missing at C:\\DATA\\Zelvanor.G");
}

TEST_F(Messages, LongAndBinaryLinesDoNotDisturbTheCount) {
  // The length is passed because the text starts with a NUL, at which a plain literal would end.
  // The 7 bytes are NUL, 01, FF, ESC, '[', '2' and 'J'.
  std::string binary("\x00\x01\xFF\x1B[2J", 7);
  dir.write("Zelvanor.G", std::string(100000, 'x') + "\r\n" + binary + "\r\nthird\r\n");
  e.messages.currentLanguage = "G";
  // Of the 100000 characters 255 are kept. The rest is dropped and not taken for further lines, or
  // message 2 would be more x's.
  EXPECT_EQ(messageText(e.messages, 1).str(), std::string(255, 'x'));
  EXPECT_EQ(messageText(e.messages, 2).str(), binary);
  EXPECT_EQ(messageText(e.messages, 3).str(), "third");
}

// Counts the calls that reach the file system.
class CountingEnv : public Env {
 public:
  // Installed for as long as the object lives, so counting starts at its declaration. The
  // destructor takes it out again, so that later calls do not reach a dead object.
  CountingEnv() { setEnv(this); }
  ~CountingEnv() override { setEnv(nullptr); }
  int open(const std::string& path, OpenMode mode) override {
    // The call is counted and then carried out by the base class, so the code under test still
    // works on real files.
    ++opens;
    return Env::open(path, mode);
  }
  bool status(const std::string& path, FileStatus& out) override {
    ++statuses;
    return Env::status(path, out);
  }
  int opens = 0;
  int statuses = 0;
};

// Lets the file's change time fall behind the moment a change could still
// leave it unmoved.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

TEST_F(Messages, FileIsReadOnceAndCheckedWithOneStatusPerQuery) {
  dir.write("Zelvanor.G", languageFile("G", 240));
  e.messages.currentLanguage = "G";
  std::vector<std::string> lines;
  TextReader reader;
  ASSERT_EQ(reader.open(dir.file("Zelvanor.G")), 0);
  // The expected lines are read before CountingEnv exists, which keeps this open out of the count.
  for (Text255 line; reader.readLine(line);) lines.push_back(line.str());
  ASSERT_EQ(lines.size(), 240u);
  // Without the wait the file could still change without its change time moving, and a copy of so
  // young a file could not be relied on in the next query.
  settle();
  CountingEnv counting;
  for (int query = 0; query < 3; ++query) {
    beginQuery(e.messages);
    for (int n = 1; n <= 240; ++n) ASSERT_EQ(messageText(e.messages, n).str(), lines[static_cast<std::size_t>(n - 1)]);
  }
  // The 3 queries ask for 720 messages in all: the file is opened for the first of them, and each
  // query adds one status call.
  EXPECT_EQ(counting.opens, 1);
  EXPECT_EQ(counting.statuses, 3);
  // Another language is another file, checked at its first message.
  dir.write("Zelvanor.E", languageFile("E", 2));
  e.messages.currentLanguage = "E";
  EXPECT_EQ(messageText(e.messages, 2).str(), "E2");
  e.messages.currentLanguage = "G";
  // Going back to G within the same query must give G's line again, not the E line just read.
  EXPECT_EQ(messageText(e.messages, 2).str(), lines[1]);
}

TEST_F(Messages, EveryKindOfEditTakesEffectWithTheNextQuery) {
  e.messages.currentLanguage = "G";
  const std::string file = dir.file("Zelvanor.G");
  const std::string marker = "Text Missing at " + file;
  struct Case {
    const char* name;
    void (*edit)(const TempDir&);
    std::string message1, message2;
  };
  const Case cases[] = {
      {"same size, times set back",
       [](const TempDir& d) {
         // "old" and "new" give files of 5 bytes each, and the modification time is put back, so
         // neither size nor that time shows the edit. Setting the times moves the file's change
         // time, which still does.
         auto time = std::filesystem::last_write_time(d.file("Zelvanor.G"));
         d.write("Zelvanor.G", "new\r\n");
         std::filesystem::last_write_time(d.file("Zelvanor.G"), time);
       },
       "new", marker},
      {"replaced by a rename",
       [](const TempDir& d) {
         // The new content arrives as a different file under the old name; the file read before is
         // never written to.
         d.write("other", "one\r\ntwo\r\n");
         std::filesystem::rename(d.file("other"), d.file("Zelvanor.G"));
       },
       "one", "two"},
      {"a line added", [](const TempDir& d) { d.write("Zelvanor.G", "old\r\nadded\r\n"); }, "old", "added"},
      {"removed", [](const TempDir& d) { std::filesystem::remove(d.file("Zelvanor.G")); }, marker, marker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the starting content again for each case, whatever the edit before it left behind.
    dir.write("Zelvanor.G", "old\r\n");
    settle();
    beginQuery(e.messages);
    // This lookup makes the catalog hold a copy of the old file. Without it the edit would meet
    // nothing outdated and the case would prove nothing.
    ASSERT_EQ(messageText(e.messages, 1).str(), "old");
    c.edit(dir);
    beginQuery(e.messages);
    EXPECT_EQ(messageText(e.messages, 1).str(), c.message1);
    EXPECT_EQ(messageText(e.messages, 2).str(), c.message2);
  }
}

TEST_F(Messages, LinesAreThoseOfTheTextReader) {
  // Mixes line ends, the character 1A at several places, empty content, and lengths around the
  // limit of 255: exactly full, one over and well over. "a\x1a" and "b" are separate literals
  // because the b would otherwise be read as another hex digit.
  const std::string contents[] = {
      "a\r\nb\r\n", "a\nb", "a\r\r\nb\r", "a\x1a" "b\r\n", "\x1a\r\nb", "", "\r\n\r\n\n",
      "a\n\x1a\nb", std::string(255, 'x') + "\r\nz", std::string(256, 'x') + "\r\nz", std::string(300, 'y') + "\r\n",
  };
  e.messages.currentLanguage = "G";
  const std::string file = dir.file("Zelvanor.G");
  for (const std::string& content : contents) {
    dir.write("Zelvanor.G", content);
    beginQuery(e.messages);
    for (int n = 0; n <= 4; ++n) {
      std::string expected = "Text Missing at " + file;
      TextReader reader;
      Text255 line;
      // The reader starts afresh for each n, skips n - 1 lines and reads one. If a step fails, or
      // n is 0, the marker set above stays as the expected text.
      if (n >= 1 && reader.open(file) == 0 && reader.skipLines(n - 1) && reader.readLine(line)) expected = line.str();
      EXPECT_EQ(messageText(e.messages, n).str(), expected) << testing::PrintToString(content) << " line " << n;
    }
  }
}

struct SelectCase {
  std::string name;
  std::string spk;  // empty: no Zelvanor.SPK
  // Codes for which a language file is written. A code named in the SPK but not listed here has no
  // file.
  std::vector<std::string> languages;
  std::string key;
  // True where selectLanguage answers LanguageChoice::matched. A false case still ends with a
  // current language.
  bool result;
  std::string current;
  std::string defaultLanguage;
};

TEST_F(Messages, SelectLanguageRules) {
  // With D=E ahead of DL=G, key DL gives G because the longer key wins over the earlier line,
  // while key D takes the first line that begins with it and gives E. A mapping also comes before
  // a file named like the key: E=G turns key E into G although E has a file.
  const SelectCase cases[] = {
      {"blanks and case in the file", "g\r\nDL = g\r\n", {"E", "G"}, "DL", true, "G", "G"},
      {"longer key line wins over prefix line", "G\r\nD=E\r\nDL=G\r\n", {"E", "G"}, "DL", true, "G", "G"},
      {"first line beginning with the key", "G\r\nD=E\r\nDL=G\r\n", {"E", "G"}, "D", true, "E", "G"},
      {"a code maps like any key", "G\r\nE=G\r\nEI=E\r\n", {"E", "G"}, "E", true, "G", "G"},
      {"unmatched key naming a file", "G\r\nDL=G\r\n", {"E", "G"}, "e", false, "E", "G"},
      {"unmatched key, default taken", "E\r\nDL=G\r\n", {"E", "G"}, "XX", false, "E", "E"},
      {"wildcards make the key empty", "E\r\n*=G\r\n", {"E", "G"}, "D*", false, "E", "E"},
      {"question mark too", "E\r\n", {"E", "G"}, "G?", false, "E", "E"},
      {"no SPK: default G", "", {"E", "G"}, "DL", false, "G", "G"},
      {"neither key nor default file: first found", "F\r\nDL=X\r\n", {"I", "E"}, "DL", false, "E", "F"},
      {"line without equals sign is its own value", "G\r\nE\r\n", {"E", "G"}, "E", true, "E", "G"},
      {"SPK without lines", "\x1A", {"G", "E"}, "DL", false, "E", ""},
      {"key with a separator names no file", "G\r\nX=../E\r\n", {"E", "G"}, "X", false, "G", "G"},
  };
  for (const SelectCase& c : cases) {
    // Directory and catalog are new for each case, so no language or file carries over from the
    // one before.
    TempDir data;
    MessageCatalog messages;
    messages.dataDirectory = data.path() + "/";
    // Empty text stands for no file at all, which is why the SPK without lines is written as a
    // single 1A.
    if (!c.spk.empty()) data.write("Zelvanor.SPK", c.spk);
    for (const std::string& code : c.languages) writeLanguage(data, code);
    EXPECT_EQ(selectLanguage(messages, c.key) == LanguageChoice::matched, c.result) << c.name;
    EXPECT_EQ(messages.currentLanguage.str(), c.current) << c.name;
    EXPECT_EQ(messages.defaultLanguage.str(), c.defaultLanguage) << c.name;
  }
}

TEST_F(Messages, LanguageFileFoundInAnyCase) {
  dir.write("zelvanor.e", "e1\r\n");
  dir.write("Zelvanor.SPK", "g\r\nDL=e\r\n");
  EXPECT_EQ(selectLanguage(e.messages, "dl"), LanguageChoice::matched);
  // The code comes back in capitals although both the file name and the mapping spell it small.
  EXPECT_EQ(e.messages.currentLanguage.str(), "E");
  EXPECT_EQ(messageText(e.messages, 1).str(), "e1");
  EXPECT_EQ(listLanguages(e.messages), std::vector<std::string>{"E"});
}

TEST_F(Messages, ListLanguagesInSearchOrderWithOneOrTwoCharacterCodes) {
  // STN and SPK share the stem but have three-letter endings, so they are not codes. The directory
  // Zelvanor.D made below is passed over too, and the result is in alphabetical order, not in
  // order of creation.
  for (const char* name : {"Zelvanor.G", "Zelvanor.E", "Zelvanor.FR", "Zelvanor.STN", "Zelvanor.SPK"})
    dir.write(name, "x\r\n");
  dir.makeDirectory("Zelvanor.D");
  EXPECT_EQ(listLanguages(e.messages), (std::vector<std::string>{"E", "FR", "G"}));
}

TEST_F(Messages, StoreDefaultLanguageKeepsTheOtherLines) {
  dir.write("Zelvanor.SPK", "G\r\nDL = G\r\nON=E\r\n");
  // F has no language file here: storing writes the code without asking for one.
  e.messages.currentLanguage = "F";
  EXPECT_EQ(storeDefaultLanguage(e.messages), "");
  EXPECT_EQ(dir.read("Zelvanor.SPK"), "F\r\nDL = G\r\nON=E\r\n");
  // The new content goes through Zelvanor.TMP, which is renamed over the SPK, so nothing may be
  // left under that name.
  EXPECT_FALSE(dir.exists("Zelvanor.TMP"));
}

TEST_F(Messages, StoreDefaultLanguageForcesTheFileThenItsNameToDisk) {
  // Records the order of the three calls and still carries them out. If the rename came before the
  // sync, a power failure could leave the name on a file whose content never reached the disk; the
  // directory sync then makes the rename itself last.
  class OrderEnv : public Env {
   public:
    OrderEnv() { setEnv(this); }
    ~OrderEnv() override { setEnv(nullptr); }
    int sync(int fd) override {
      steps += "sync ";
      return Env::sync(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
      steps += "rename ";
      return Env::rename(from, to);
    }
    int syncDirectory(const std::string& path) override {
      steps += "directory ";
      return Env::syncDirectory(path);
    }
    std::string steps;
  } order;
  dir.write("Zelvanor.SPK", "G\r\nDL=G\r\n");
  e.messages.currentLanguage = "E";
  storeDefaultLanguage(e.messages);
  EXPECT_EQ(order.steps, "sync rename directory ");
  EXPECT_EQ(dir.read("Zelvanor.SPK"), "E\r\nDL=G\r\n");
}

TEST_F(Messages, StoreDefaultLanguageWithoutAnSpkCreatesOne) {
  e.messages.currentLanguage = "E";
  storeDefaultLanguage(e.messages);
  EXPECT_EQ(dir.read("Zelvanor.SPK"), "E\r\n");
}

// An SPK that exists but cannot be read is not replaced by the new first
// line alone: its mappings would be lost.
class UnreadableSpk : public CaptureEnv {
 public:
  int open(const std::string& path, OpenMode mode) override {
    // Fails in the way open reports errors, as a negative errno. Other opens go through, so an
    // attempt to write a new file would not be stopped here.
    if (mode == OpenMode::read && path.ends_with("Zelvanor.SPK")) return -EACCES;
    return CaptureEnv::open(path, mode);
  }
};

TEST_F(Messages, StoreDefaultLanguageKeepsAnUnreadableSpk) {
  dir.write("Zelvanor.SPK", "G\r\nDL=G\r\n");
  e.messages.currentLanguage = "E";
  {
    UnreadableSpk env;
    // The path appears twice: first as the file that was to be changed, then as the one whose
    // reading failed.
    EXPECT_EQ(storeDefaultLanguage(e.messages), dir.path() + "/Zelvanor.SPK: language E not stored as the default: " +
                                                    dir.path() + "/Zelvanor.SPK cannot be read: Permission denied");
  }
  EXPECT_EQ(dir.read("Zelvanor.SPK"), "G\r\nDL=G\r\n");
  EXPECT_FALSE(dir.exists("Zelvanor.TMP"));
}

TEST_F(Messages, StoreDefaultLanguageReusesTheSpellingOfTheFile) {
  dir.write("zelvanor.spk", "G\r\nDL=G\r\n");
  e.messages.currentLanguage = "E";
  storeDefaultLanguage(e.messages);
  // The old spelling has to carry the new content; a second file in capitals would leave this one
  // unchanged.
  EXPECT_EQ(dir.read("zelvanor.spk"), "E\r\nDL=G\r\n");
}

}  // namespace
