// The steps harkback and harkpost share: settings, board, list and script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "tests/tell/mailbox_tree.h"

namespace {

// The parameter is a pair of program name and spelling, so each test runs for harkback and
// harkpost in every spelling.
class SharedSteps : public testing::TestWithParam<std::tuple<const char*, Spelling>> {
 protected:
  std::string program() const { return std::get<0>(GetParam()); }
  Spelling spelling() const { return std::get<1>(GetParam()); }
  // A path on standard error in the tree's spelling: the directories as
  // found, the name as found or (`missing`) as the program writes it.
  std::string shownPath(const std::string& path, bool missing) const {
    std::size_t slash = path.rfind('/');
    if (!missing) return spelled(path, spelling());
    // For a missing list.zub in a tree in capitals this gives "INFO/INFO/T/list.zub": the
    // directories were found on disk, the name was not. A path without a slash is returned
    // unchanged.
    return slash == std::string::npos ? path : spelled(path.substr(0, slash + 1), spelling()) + path.substr(slash + 1);
  }
  std::string upperScript() const {
    std::string name = program() + ".imp";
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    return name;
  }
};

}  // namespace

TEST_P(SharedSteps, EveryFailureLineEndsTheRunWithCodeZero) {
  // `cause`: the line on standard error, after "PROGRAM: ".
  struct Case {
    // More than a label: the checks below go by how it begins. "no " marks a missing file for
    // shownPath, "no list.zub" and "list.zub is" skip the comparison of the list, and "script
    // exists" expects the waiting script. Keep these beginnings when renaming a case.
    std::string what;
    // A plain function pointer, so the lambdas cannot capture and get the program's name as an
    // argument.
    void (*prepare)(const MailboxTree&, const std::string& program);
    // Two of these lines are incomplete in the table, as they contain the script's name, which
    // depends on the program. The loop fills it in.
    std::string line;
    std::string cause;
  } cases[] = {
      {"no init.zub", [](const MailboxTree& b, const std::string&) { std::filesystem::remove(b.file("init.zub")); },
       "Error reading INIT.ZUB\r\n", "init.zub: No such file or directory\n"},
      {"init.zub is a directory",
       [](const MailboxTree& b, const std::string&) {
         std::filesystem::remove(b.file("init.zub"));
         b.makeDirectory("init.zub");
       },
       "Error reading INIT.ZUB\r\n", "init.zub: Is a directory\n"},
      {"no BOXADDRESS", [](const MailboxTree& b, const std::string&) { b.write("init.zub", "infopath info\r\nbox db0abc\r\n"); },
       "BOXADDRESS not found.\r\n", ""},
      {"no INFOPATH", [](const MailboxTree& b, const std::string&) { b.write("init.zub", "boxaddress db0abc\r\n"); },
       "INFOPATH not found.\r\n", ""},
      {"no bulletin.zub", [](const MailboxTree& b, const std::string&) { std::filesystem::remove(b.file("bulletin.zub")); },
       "Error reading BULLETIN.ZUB\r\n", "bulletin.zub: No such file or directory\n"},
      {"no board T", [](const MailboxTree& b, const std::string&) { b.write("bulletin.zub", "IT x\r\nTT y\r\n  T z\r\n"); },
       "Board not found.\r\n", ""},
      {"no list.zub", [](const MailboxTree& b, const std::string&) { std::filesystem::remove(b.file(kListPath)); },
       "Error reading INFO/INFO/T/LIST.ZUB\r\n", "info/info/t/list.zub: No such file or directory\n"},
      {"list.zub is a directory",
       [](const MailboxTree& b, const std::string&) {
         std::filesystem::remove(b.file(kListPath));
         b.makeDirectory(kListPath);
       },
       "Error reading INFO/INFO/T/LIST.ZUB\r\n", "info/info/t/list.zub: Is a directory\n"},
      {"list.$$$ cannot be created", [](const MailboxTree& b, const std::string&) { b.makeDirectory("info/info/t/list.$$$"); },
       "Error writing INFO/INFO/T/LIST.$$$\r\n", "info/info/t/list.$$$: Is a directory\n"},
      {"script exists", [](const MailboxTree& b, const std::string& p) { b.dir.write(p + ".imp", "waiting\r\n"); },
       "exists!\r\n", ""},
      {"script exists in capitals",
       [](const MailboxTree& b, const std::string& p) {
         // Written through dir and not through the tree, so that the name stays in capitals
         // whatever the tree's spelling is.
         std::string name = p + ".IMP";
         std::transform(name.begin(), name.end(), name.begin(), ::toupper);
         b.dir.write(name, "waiting\r\n");
       },
       "exists!\r\n", ""},
      {"script cannot be created", [](const MailboxTree& b, const std::string& p) { b.makeDirectory(p + ".$$$"); },
       "Error opening  \r\n", "$$$: Is a directory\n"},
  };
  for (Case& c : cases) {
    // For harkback this makes "HARKBACK.IMP exists!".
    if (c.line == "exists!\r\n") c.line = upperScript() + " exists!\r\n";
    if (c.line == "Error opening  \r\n") c.line = "Error opening " + upperScript() + " \r\n";
    // Has to come before the next step, which takes all up to the first colon as the path and puts
    // it into the tree's spelling.
    if (c.cause.starts_with("$$$")) c.cause = program() + "." + c.cause;
    if (std::size_t colon = c.cause.find(':'); colon != std::string::npos)
      c.cause = shownPath(c.cause.substr(0, colon), c.what.starts_with("no ")) + c.cause.substr(colon);
    MailboxTree box(spelling());
    // One new request for harkback and one taken request for harkpost, so that either program
    // would change the list if it did not stop.
    std::string list = crlf({listLine("DL3CD", '>', "", "DIR INFO @ DB0ABC"), listLine("DL4EF", 'R', "", "READ 1 @DB0ABC")});
    box.write(kListPath, list);
    // Belongs to the first request. A harkback run that takes this request erases the file, so a
    // run that fails must have stopped before that or put it off.
    box.write("harkback.1", "answer\r\n");
    // Comes after the whole tree is laid out, because the cases remove or replace parts of it.
    c.prepare(box, program());
    ProgramResult result = box.run(program());
    EXPECT_EQ(result.exitCode, 0) << c.what;
    EXPECT_EQ(result.output, c.line) << c.what;
    EXPECT_EQ(result.errors, c.cause.empty() ? "" : program() + ": " + c.cause) << c.what;
    // In these two cases the list is gone or a directory, so there is nothing to read and compare.
    if (!c.what.starts_with("no list.zub") && !c.what.starts_with("list.zub is")) {
      EXPECT_EQ(box.list(), list) << c.what;
    }
    EXPECT_TRUE(box.exists("harkback.1")) << c.what;
    if (c.what.starts_with("script exists")) {
      // read ignores case, so this covers the script in capitals too.
      EXPECT_EQ(box.read(program() + ".imp"), "waiting\r\n");
    } else {
      EXPECT_FALSE(std::filesystem::is_regular_file(box.file(program() + ".imp"))) << c.what;
    }
  }
}

TEST_P(SharedSteps, UpperCasedAbsoluteInfoPathFindsALowerCaseTree) {
  MailboxTree box(spelling());
  // The program turns the whole path into capitals, the temporary directory's own part included,
  // so each directory on the way must be found without regard to case. The keywords are in mixed
  // case for the same reason.
  box.write("init.zub", "BoxAddress DB0ABC\r\nInfoPath " + box.dir.path() + "/info/\r\n");
  box.write("bulletin.zub", "t tell\r\n");
  // A list with just an answered request gives neither program anything to do, so it must come out
  // unchanged.
  std::string list = crlf({listLine("DL4EF", 'T', "", "READ 1 @DB0ABC")});
  box.write("info/t/list.zub", list);
  ProgramResult result = box.run(program());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(box.read("info/t/list.zub"), list);
  EXPECT_TRUE(box.exists(program() + ".imp"));

  // The failure line shows the directory as built from the upper-cased setting.
  std::filesystem::remove(box.file(program() + ".imp"));
  std::filesystem::remove(box.file("info/t/list.zub"));
  std::string shown = box.dir.path() + "/INFO/T/LIST.ZUB";
  // The whole line is in capitals, unlike the path on disk: it shows what was looked for, not what
  // was found.
  std::transform(shown.begin(), shown.end(), shown.begin(), ::toupper);
  EXPECT_EQ(box.run(program()).output, "Error reading " + shown + "\r\n");
}

TEST_P(SharedSteps, InfoPathWithABackslashAndAMainBoardT) {
  MailboxTree box(spelling());
  box.write("init.zub", "BOXADDRESS DB0ABC\r\nINFOPATH .\\box\\\r\n");
  box.write("bulletin.zub", "ALLE x\r\nT tell\r\n");
  ProgramResult result = box.run(program());
  EXPECT_EQ(result.output, "Error reading .\\BOX\\T/LIST.ZUB\r\n");
  // The same setting must now lead to box/t, with the backslashes taken as separators and the
  // leading dot as the current directory.
  box.write("box/t/list.zub", "");
  EXPECT_EQ(box.run(program()).output, "");
  EXPECT_TRUE(box.exists(program() + ".imp"));
}

// A line without a blank in front names a main board, one with a blank a board below the last main
// board. With INFOPATH INFO, " T z" after "INFO y" gives INFO/INFO/T/, while a T with no named
// main board above it gives INFO/T/.
TEST_P(SharedSteps, TheTellBoardLineNamesItsDirectory) {
  struct Case {
    std::string bulletin, directory;
  } cases[] = {
      {"IT x\r\nINFO y\r\n T z\r\n", "INFO/INFO/T/"},     // IT is no tell board
      {"ALLE x\r\nT tell\r\n", "INFO/T/"},                 // a main board T
      {"ALLE x\r\ninfo y\r\n t", "INFO/INFO/T/"},          // the last line, without a line end
      {"ALLE x\r\n\r\n T tell\r\n", "INFO/T/"},            // an empty line is a main board without a name
      {" T first\r\nALLE x\r\n", "INFO/T/"},               // before any main board
  };
  for (const Case& c : cases) {
    MailboxTree box(spelling());
    box.write("bulletin.zub", c.bulletin);
    // Without a list each run ends in the error line, and that line names the directory the
    // program worked out. So the directories of the cases need not exist.
    std::filesystem::remove(box.file(kListPath));
    EXPECT_EQ(box.run(program()).output, "Error reading " + c.directory + "LIST.ZUB\r\n") << c.bulletin;
  }
}

INSTANTIATE_TEST_SUITE_P(Tell, SharedSteps, testing::Combine(testing::Values("harkback", "harkpost"), kSpellings),
                         [](const testing::TestParamInfo<SharedSteps::ParamType>& run) {
                           // spellingName expects the info of a test with a spelling alone, so one
                           // is built from the second half of the pair. The program's name in
                           // front keeps the names unique, which GoogleTest requires.
                           return std::string(std::get<0>(run.param)) + "_" +
                                  spellingName({std::get<1>(run.param), run.index});
                         });
