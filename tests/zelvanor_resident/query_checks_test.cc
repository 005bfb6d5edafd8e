// What a query asks the file system: in a resident conversation the
// language file is checked once a handler call, however many messages the
// answers take, and Zelvanor.STN not at all (the connect's load took it
// in); an edited language file still takes effect with the next call. A
// command-line query checks the language file once, from the choice of the
// language at start-up to its last message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/env.h"
#include "tests/support/capture_env.h"
#include "tests/support/data_directory.h"
#include "tests/support/resident_data.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/service/startup.h"
#include "zelvanor/stations/database_loader.h"

namespace {

// Counts the status calls of each file name.
class CountingEnv : public Env {
 public:
  bool status(const std::string& path, FileStatus& out) override {
    ++statuses[path.substr(path.rfind('/') + 1)];
    return Env::status(path, out);
  }
  std::map<std::string, int> statuses;
};

TEST(ResidentQueryChecks, OneStatusOfTheLanguageFilePerHandlerCall) {
  TempDir dir;
  writeResidentData(dir);
  TestEngine e;
  e.useDataDirectory(dir.path(), "G");
  e.settings.runMode = RunMode::resident;
  ASSERT_TRUE(loadStationDatabase(e.resident));
  ASSERT_EQ(handleInputLine(e.resident, "I"), 0);

  CountingEnv counting;
  setEnv(&counting);
  // Three reports of some 40 messages each in one line, then one per line.
  ASSERT_EQ(handleInputLine(e.resident, "C DB0ABC C DB0MID C DB0XYZ"), 0);
  EXPECT_EQ(counting.statuses["Zelvanor.G"], 1);
  for (const char* line : {"C DB0ABC", "C DB0MID", "C DB0XYZ"}) ASSERT_EQ(handleInputLine(e.resident, line), 0);
  EXPECT_EQ(counting.statuses["Zelvanor.G"], 4);
  EXPECT_EQ(counting.statuses["Zelvanor.STN"], 0);
  setEnv(nullptr);

  // The next call sees an edited file.
  std::string language = dir.read("Zelvanor.G");
  dir.write("Zelvanor.G", language.replace(language.find("G119\r\n"), 4, "edited"));
  e.conversation.replyBuffer.clear();
  ASSERT_EQ(handleInputLine(e.resident, "h"), 0);
  EXPECT_EQ(messageText(e.messages, 119).str(), "edited");
}

// Counts the status calls of each file name of an in-process command line,
// whose environment names the data directory alone.
class CountingCommandLineEnv : public CaptureEnv {
 public:
  bool status(const std::string& path, FileStatus& out) override {
    ++statuses[path.substr(path.rfind('/') + 1)];
    return Env::status(path, out);
  }
  std::optional<std::string> variable(const char* name) override {
    if (std::string(name) == "ZELVDATA") return dataDirectory;
    return std::nullopt;
  }
  std::string dataDirectory;
  std::map<std::string, int> statuses;
};

TEST(CommandLineQueryChecks, OneStatusOfTheLanguageFileForAStationReport) {
  TempDir dir;
  writeResidentData(dir);
  std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());  // no rundat.zub here
  CountingCommandLineEnv counting;
  counting.dataDirectory = dir.path();
  char program[] = "zelvanor";
  char query[] = "DB0MID";
  char* argv[] = {program, query, nullptr};
  int code = runZelvanor(2, argv);
  std::string out = counting.take();
  std::filesystem::current_path(before);

  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("DB0XYZ"), std::string::npos) << out;  // a report of some messages with its links
  EXPECT_EQ(counting.statuses["Zelvanor.G"], 1);
  EXPECT_EQ(counting.statuses["Zelvanor.E"], 0);
}

}  // namespace
