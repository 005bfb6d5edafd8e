// Processes racing the tell tools: the mailbox appending requests to
// list.zub while harkback and harkpost rewrite it, and two runs started at
// once. Nothing may be lost or done twice. SUITE_KILLS scales the rounds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "tests/faults/fault_fixture.h"

namespace {

std::string requestLine(int id) {
  std::string sender = "DL" + std::to_string(id % 10) + "AB";
  return "   12 03" + sender + std::string(6 - sender.size(), ' ') + ">0512 1530   1234" + std::string(30, ' ') +
         "DIR id" + std::to_string(id) + " @ DB0ABC\r\n";
}

// The requests of a list by their id, with the status mark of each line.
std::multimap<int, char> requestsIn(const std::string& list) {
  std::multimap<int, char> requests;
  for (std::size_t at = list.find("DIR id"); at != std::string::npos; at = list.find("DIR id", at + 1)) {
    std::size_t lineStart = list.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    requests.emplace(std::stoi(list.substr(at + 6)), list[lineStart + 14]);
  }
  return requests;
}

// Takes the script away as the mailbox does, and counts the requests
// answered in it by the id in each send line.
void carryOutAnswers(const TempDir& dir, std::map<int, int>& answered) {
  if (!dir.exists("harkpost.imp")) return;
  std::string script = dir.read("harkpost.imp");
  std::filesystem::remove(dir.file("harkpost.imp"));
  const std::string sendLine = "Tell Response de DB0ABC: DIR id";
  for (std::size_t at = script.find(sendLine); at != std::string::npos; at = script.find(sendLine, at + 1))
    ++answered[std::stoi(script.substr(at + sendLine.size()))];
}

ProgramResult runTool(const TempDir& dir, const std::string& program) {
  ProgramRun run;
  run.program = program;
  run.directory = dir.path();
  return runProgram(run);
}

TEST(RacingAppends, NoRequestIsLostOrAnsweredTwice) {
  TempDir dir;
  writeMailbox(dir, 0);
  std::string list;
  for (int id = 0; id < 4000; ++id) list += requestLine(id);  // a list that takes a while to read
  dir.write(kFaultListPath, list);

  std::atomic<bool> stop{false};
  std::atomic<int> appended{4000};
  std::thread mailbox([&] {
    std::mt19937 random(7);
    std::string path = dir.file(kFaultListPath);
    while (!stop) {
      // The mailbox adds a request as one write to the end of the list.
      std::string line = requestLine(appended);
      int fd = open(path.c_str(), O_WRONLY | O_APPEND);
      if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ADD_FAILURE();
      close(fd);
      ++appended;
      usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    }
  });
  std::map<int, int> answered;
  int rounds = killCount(50) * 2;
  for (int round = 0; round < rounds; ++round) {
    EXPECT_EQ(runTool(dir, "harkback").output, "");
    std::filesystem::remove(dir.file("harkback.imp"));  // the mailbox carried it out
    EXPECT_EQ(runTool(dir, "harkpost").output, "");
    carryOutAnswers(dir, answered);
  }
  stop = true;
  mailbox.join();
  runTool(dir, "harkback");
  std::filesystem::remove(dir.file("harkback.imp"));
  runTool(dir, "harkpost");
  carryOutAnswers(dir, answered);

  std::multimap<int, char> requests = requestsIn(dir.read(kFaultListPath));
  ASSERT_EQ(requests.size(), static_cast<std::size_t>(appended.load()));
  int wrong = 0;
  for (int id = 0; id < appended; ++id) {
    auto [first, last] = requests.equal_range(id);
    if (std::distance(first, last) != 1 || first->second != 'T' || answered[id] != 1) {
      if (++wrong <= 5)
        ADD_FAILURE() << "request " << id << ": " << std::distance(first, last) << " lines, mark "
                      << (first != last ? first->second : '-') << ", answered " << answered[id] << " times";
    }
  }
  EXPECT_EQ(wrong, 0);
  std::printf("%d rounds, %d requests appended while the tools ran, %d lost or answered twice\n", rounds,
              appended.load() - 4000, wrong);
}

// Starts `program` twice at the same moment in `dir`; their outputs.
std::pair<ProgramResult, ProgramResult> runTwiceAtOnce(const TempDir& dir, const std::string& program) {
  ProgramResult first, second;
  std::thread other([&] { second = runTool(dir, program); });
  first = runTool(dir, program);
  other.join();
  return {first, second};
}

struct ConcurrentCase {
  const char* program;
  std::vector<std::string> watched;
  std::set<std::string> refusals;  // what the run that does nothing may say
};

TEST(TwoRunsAtOnce, OneDoesTheWorkTheOtherChangesNothing) {
  const ConcurrentCase cases[] = {
      {"harkback", {kFaultListPath, "harkback.imp"}, {"Another tell tool is running.\r\n", "HARKBACK.IMP exists!\r\n"}},
      {"harkmail", {"harkmail.imp"}, {"Another tell tool is running.\r\n", "Error opening TELL.dat\r\n"}},
  };
  for (const ConcurrentCase& c : cases) {
    SCOPED_TRACE(c.program);
    std::map<std::string, std::string> reference;
    int locked = 0, tries = killCount(50) * 2;
    for (int attempt = 0; attempt < tries; ++attempt) {
      TempDir dir;
      writeMailbox(dir, 2000);
      dir.write("tell.dat", "ALLE @ WW one\r\nALLE @ WW two\r\n");
      auto [first, second] = runTwiceAtOnce(dir, c.program);
      EXPECT_EQ(first.exitCode, 0);
      EXPECT_EQ(second.exitCode, 0);
      // One run did the whole work, the other said why it did nothing.
      EXPECT_TRUE((first.output.empty() && c.refusals.count(second.output)) ||
                  (second.output.empty() && c.refusals.count(first.output)))
          << first.output << " / " << second.output;
      const std::string busy = "Another tell tool is running.\r\n";
      locked += first.output == busy || second.output == busy ? 1 : 0;
      std::map<std::string, std::string> files;
      for (const std::string& name : c.watched) files[name] = dir.read(name);
      if (attempt == 0) reference = files;
      EXPECT_EQ(files, reference);
      for (const char* left : {"tell.lck", "list.stp", "harkmail.stp", "tell.wrk"}) EXPECT_FALSE(dir.exists(left)) << left;
      // A run that finds the script of the other in place refuses after it
      // made its list copy, and leaves that copy empty for the next run.
      const std::string copy = "info/info/t/list.$$$";
      const bool refusedByScript = first.output == "HARKBACK.IMP exists!\r\n" || second.output == "HARKBACK.IMP exists!\r\n";
      if (refusedByScript && dir.exists(copy))
        EXPECT_EQ(dir.read(copy), "");
      else
        EXPECT_FALSE(dir.exists(copy));
      if (HasFailure()) return;
    }
    std::printf("%s: %d pairs started at once, %d met the lock\n", c.program, tries, locked);
  }
}

// A tell.lck that cannot be locked (here a dangling link, which an open
// that creates would follow) lets no run through: two runs started at once
// both refuse, and the link leads nowhere still.
TEST(TwoRunsAtOnce, ALockThatCannotBeTakenLetsNoRunThrough) {
  for (int attempt = 0; attempt < killCount(5) * 2; ++attempt) {
    TempDir dir, outside;
    writeMailbox(dir, 200);
    std::string list = dir.read(kFaultListPath);
    std::filesystem::create_symlink(outside.file("lock"), dir.file("tell.lck"));
    auto [first, second] = runTwiceAtOnce(dir, "harkback");
    const std::string refused = "Cannot lock TELL.LCK: is a symbolic link\r\n";
    EXPECT_EQ(first.output, refused);
    EXPECT_EQ(second.output, refused);
    EXPECT_EQ(first.errors, "harkback: tell.lck: is a symbolic link\n");
    EXPECT_EQ(dir.read(kFaultListPath), list);
    EXPECT_FALSE(dir.exists("harkback.imp"));
    EXPECT_FALSE(outside.exists("lock"));
    if (HasFailure()) return;
  }
}

// A tell tool that finds the lock taken says so and touches nothing.
TEST(TwoRunsAtOnce, TheLockTakenByAnotherRunChangesNothing) {
  for (const char* program : {"harkback", "harkpost", "harkmail"}) {
    SCOPED_TRACE(program);
    TempDir dir;
    writeMailbox(dir, 3);
    dir.write("tell.dat", "ALLE @ WW one\r\n");
    dir.write("harkback.1", "answer\r\n");
    int held = open(dir.file("tell.lck").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) before[e.path().string()] = readWholeFile(e.path().string());
    ProgramResult result = runTool(dir, program);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "Another tell tool is running.\r\n");
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) after[e.path().string()] = readWholeFile(e.path().string());
    EXPECT_EQ(after, before);
    close(held);
  }
}

}  // namespace
