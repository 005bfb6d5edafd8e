// The installed data directory as the last place zelvanor looks, the line
// on standard error that names why no data directory was found, and the
// --help and --version options, which touch no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "common/env.h"
#include "tests/support/capture_env.h"
#include "tests/support/language_files.h"
#include "tests/support/zelvanor_runs.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/service/data_directory.h"

namespace {

const std::string kBell = "\x07";

// The environment as the test gives it, whatever the shell running the
// tests has set.
class QuietEnv : public CaptureEnv {
 public:
  std::optional<std::string> variable(const char* name) override {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> values;
};

// Runs findDataDirectory in `cwd` and gives the data directory it chose.
std::string chosenIn(const std::string& cwd, QuietEnv& quiet, const std::string& installed) {
  std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(cwd);
  Settings settings;
  settings.arguments.push_back("/nonexistent/bin/zelvanor");
  StringOutput output;
  setEnv(&quiet);
  findDataDirectory(settings, output, installed);
  setEnv(nullptr);
  std::filesystem::current_path(before);
  return std::string(settings.dataDirectory.view());
}

TEST(ZelvanorInstalledData, LastAfterEveryOtherPlace) {
  TempDir dir;
  dir.makeDirectory("here");
  dir.write("installed/Zelvanor.STN", "x\r\n");
  dir.write("zd/Zelvanor.STN", "x\r\n");
  std::string installed = dir.file("installed") + "/";
  QuietEnv quiet;
  EXPECT_EQ(chosenIn(dir.file("here"), quiet, installed), installed);

  quiet.values["ZELVDATA"] = dir.file("zd");
  EXPECT_EQ(chosenIn(dir.file("here"), quiet, installed), dir.file("zd") + "/");

  // A station file in the current directory comes before the installed one.
  quiet.values.clear();
  dir.write("here/Zelvanor.STN", "x\r\n");
  dir.write("here/Zelvanor.LNK", "x\r\n");
  EXPECT_EQ(chosenIn(dir.file("here"), quiet, installed), "");
}

// A copy of the program in <dir>/prog, data in <dir>/data; the run is made
// as an unprivileged user when the tests run as root, so permissions hold.
ProgramResult runAsUser(const TempDir& dir, const std::vector<std::string>& environment) {
  runZelvanorCopy(dir, {"--version"}, {});  // places the copy
  ProgramRun run;
  run.program = dir.file("prog/zelvanor");
  run.arguments = {"DB0AAA"};
  run.environment = environment;
  run.directory = dir.path();
  if (geteuid() == 0) run.userId = 65534;
  chmod(dir.path().c_str(), 0755);
  return runProgram(run);
}

TEST(ZelvanorInstalledData, NoDataDirectoryNamesTheCause) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> arrange;
    std::string errors;  // with @ for the directory
  };
  const Case cases[] = {
      {"data directory that cannot be searched",
       [](const TempDir& dir) {
         dir.write("data/Zelvanor.STN", "x\r\n");
         chmod(dir.file("data").c_str(), 0600);
       },
       "zelvanor: @/data/Zelvanor.STN: Permission denied\n"},
      {"station file that is a directory",
       [](const TempDir& dir) { dir.makeDirectory("data/Zelvanor.STN"); },
       "zelvanor: @/data/Zelvanor.STN: Is a directory\n"},
      {"nothing anywhere", [](const TempDir& dir) { dir.makeDirectory("data"); },
       "zelvanor: @/data/Zelvanor.STN: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.arrange(dir);
    auto run = runAsUser(dir, {"ZELVDATA=" + dir.file("data")});
    chmod(dir.file("data").c_str(), 0755);
    std::string errors = c.errors;
    errors.replace(errors.find('@'), 1, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, kBell + "Zelvanor.STN nicht gefunden!\r\n");
    EXPECT_EQ(run.errors, errors);
  }

  // The link file missing beside a station file found only in the current
  // directory.
  TempDir dir;
  dir.write("Zelvanor.STN", "x\r\n");
  dir.makeDirectory("Zelvanor.LNK");
  dir.makeDirectory("empty");
  auto run = runAsUser(dir, {"ZELVDATA=" + dir.file("empty"), "SPDIR=" + dir.file("empty")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, kBell + "Zelvanor.LNK nicht gefunden!\r\n");
  EXPECT_EQ(run.errors, "zelvanor: Zelvanor.LNK: Is a directory\n");
}

// Every name and byte under a directory, to see that nothing changed.
std::map<std::string, std::string> treeOf(const TempDir& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    tree[entry.path().string()] = entry.is_regular_file() ? readWholeFile(entry.path().string()) : "/";
  return tree;
}

TEST(ZelvanorInfoOptions, HelpAndVersionTouchNothing) {
  TempDir dir;
  dir.write("Zelvanor.STN", "DB0AAA,x,y\r\n");
  dir.write("Zelvanor.LNK", "x\r\n");
  writeLanguage(dir, "G");
  runZelvanorCopy(dir, {"--version"}, {});
  auto before = treeOf(dir);
  struct Case {
    std::vector<std::string> arguments;
    std::string start;  // what the output begins with
  };
  const Case cases[] = {
      {{"--help"}, "Usage: zelvanor QUERY"},
      {{"--version"}, "zelvanor (zelvanor suite) " SUITE_VERSION "\n"},
  };
  for (const Case& c : cases) {
    auto run = runZelvanorCopy(dir, c.arguments, {"ZELVDATA=" + dir.path(), "SPDIR=/", "HOME=" + dir.path()});
    EXPECT_EQ(run.exitCode, 0) << c.arguments[0];
    EXPECT_EQ(run.output.rfind(c.start, 0), 0u) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos);
    EXPECT_EQ(run.errors, "");
  }
  EXPECT_EQ(treeOf(dir), before);

  // Anything else is a query as before: beside a second argument, or spelt
  // another way, --help is a callsign.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--HELP"}, {"--help", "x", "DL1ABC", "y"}}) {
    auto run = runZelvanorCopy(dir, arguments, {"ZELVDATA=" + dir.path()});
    EXPECT_EQ(run.output.rfind(bannerBlock(), 0), 0u) << arguments[0];
  }
}

}  // namespace
