// SIGKILL at random moments while a program rewrites a file: afterwards no
// file is lost or half-written, and a run to the end after the kill leaves
// what one whole run leaves (nothing done twice, nothing left out). Each
// rewrite is run once to the end for the reference state, then killed
// SUITE_KILLS times (50 unless set) after a random time between 0 and a
// little more than a whole run; after each kill the files are checked, the
// program is run again, and the starting state is put back. Most kills must
// strike a running program, or the moments chosen test nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "tests/faults/fault_fixture.h"

namespace {

using Files = std::vector<std::string>;  // names relative to the directory

struct Rewrite {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
};

class KillDuringRewrite : public ::testing::Test {
 protected:
  // Reads every file of `names` (an absent file reads as "<absent>").
  std::map<std::string, std::string> snapshot(const Files& names) const {
    std::map<std::string, std::string> files;
    for (const std::string& name : names) files[name] = dir.exists(name) ? dir.read(name) : "<absent>";
    return files;
  }
  void restore(const std::map<std::string, std::string>& files) const {
    for (const auto& [name, bytes] : files) {
      if (bytes == "<absent>") std::filesystem::remove(dir.file(name));
      else dir.write(name, bytes);
    }
    // Scratch files, step records and claims a killed run may leave.
    for (const char* scratch : {"info/info/t/list.$$$", "harkback.$$$", "harkpost.$$$", "harkmail.$$$",
                                "data/Zelvanor.TMP", "DB0QAM.$$$", "list.stp", "harkmail.stp", "tell.wrk", "tell.lck"})
      std::filesystem::remove(dir.file(scratch));
  }

  // Runs the rewrite to the end once (giving the state after it), then
  // kills it `kills` times and calls `check` with the state found.
  void killRepeatedly(const Rewrite& rewrite, const Files& watched,
                      const std::function<void(const std::map<std::string, std::string>& before,
                                               const std::map<std::string, std::string>& after,
                                               const std::map<std::string, std::string>& found)>& check) {
    auto before = snapshot(watched);
    // The shortest of three whole runs sets the window of the kills; it is
    // taken again every ten kills, as the time a disk takes to force a file
    // drifts with what else the machine does.
    auto measureWindow = [&]() {
      long shortest = 0;
      for (int run = 0; run < 3; ++run) {
        restore(before);
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(startAndKill(rewrite.program, rewrite.arguments, rewrite.environment, dir.path(), 60000000));
        long micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        shortest = run == 0 ? micros : std::min(shortest, micros);
      }
      return shortest;
    };
    long runMicros = measureWindow();
    auto after = snapshot(watched);
    ASSERT_NE(before, after) << "the reference run changed nothing";

    std::mt19937 random(20240601);
    int kills = killCount(50), struck = 0;
    for (int k = 0; k < kills; ++k) {
      if (k > 0 && k % 10 == 0) runMicros = measureWindow();
      restore(before);
      long at = std::uniform_int_distribution<long>(0, runMicros + runMicros / 5)(random);
      struck += startAndKill(rewrite.program, rewrite.arguments, rewrite.environment, dir.path(), at) ? 1 : 0;
      SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(at) + " us");
      check(before, after, snapshot(watched));
      ASSERT_FALSE(startAndKill(rewrite.program, rewrite.arguments, rewrite.environment, dir.path(), 60000000));
      EXPECT_EQ(snapshot(watched), after) << "a run after the kill does not leave what one whole run leaves";
      if (HasFailure()) return;
    }
    std::printf("%s: %d kills, %d struck a running program, run %ld us\n", rewrite.program.c_str(), kills, struck,
                runMicros);
    // The moments run up to a fifth past a whole run, so about five in six
    // fall inside one; at least a third must, or the window is wrong (on a
    // loaded machine, a package build beside others, fewer than half do).
    EXPECT_GE(3 * struck, kills) << "only " << struck << " of " << kills << " kills struck a running program";
  }

  TempDir dir;
};

// A file is either as it was or as the whole run left it.
void expectOldOrNew(const std::string& name, const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after,
                    const std::map<std::string, std::string>& found) {
  EXPECT_TRUE(found.at(name) == before.at(name) || found.at(name) == after.at(name))
      << name << " is neither the old nor the new file (" << found.at(name).size() << " bytes)";
}

TEST_F(KillDuringRewrite, HarkbackListAndScript) {
  writeMailbox(dir, 300);
  killRepeatedly({"harkback", {}, {}}, {kFaultListPath, "harkback.imp"},
                 [](const auto& before, const auto& after, const auto& found) {
                   expectOldOrNew(kFaultListPath, before, after, found);
                   expectOldOrNew("harkback.imp", before, after, found);
                   // Requests marked taken always have their script.
                   if (found.at(kFaultListPath) == after.at(kFaultListPath)) {
                     EXPECT_EQ(found.at("harkback.imp"), after.at("harkback.imp"));
                   }
                 });
}

TEST_F(KillDuringRewrite, HarkpostListScriptAndAnswers) {
  writeMailbox(dir, 300);
  ASSERT_FALSE(startAndKill("harkback", {}, {}, dir.path(), 60000000));
  std::filesystem::remove(dir.file("harkback.imp"));
  Files watched{kFaultListPath, "harkpost.imp"};
  for (int n = 1; n <= 300; n += 7) {
    std::string answer = "harkback." + std::to_string(n);
    dir.write(answer, "answer " + std::to_string(n) + "\r\nline two\r\n");
    watched.push_back(answer);
  }
  killRepeatedly({"harkpost", {}, {}}, watched, [&watched](const auto& before, const auto& after, const auto& found) {
    expectOldOrNew(kFaultListPath, before, after, found);
    expectOldOrNew("harkpost.imp", before, after, found);
    bool sent = found.at("harkpost.imp") == after.at("harkpost.imp");
    if (found.at(kFaultListPath) == after.at(kFaultListPath)) {
      EXPECT_TRUE(sent);
    }
    // Answer files go only once the script that sends them is complete.
    if (!sent) {
      for (std::size_t n = 2; n < watched.size(); ++n) EXPECT_EQ(found.at(watched[n]), before.at(watched[n])) << watched[n];
    }
  });
}

TEST_F(KillDuringRewrite, HarkmailScriptAndTellData) {
  writeMailbox(dir, 1);
  std::string lines;
  for (int n = 0; n < 2000; ++n) lines += "ALLE @ WW Test " + std::to_string(n) + "\r\n";
  dir.write("tell.dat", lines);
  dir.write("harkmail.imp", "SB ALLE @ WW waiting\r\n\r\nNNNN\r\nimpdel harkmail.imp\r\n");
  killRepeatedly({"harkmail", {}, {}}, {"harkmail.imp", "tell.dat", "tell.wrk"},
                 [](const auto& before, const auto& after, const auto& found) {
                   expectOldOrNew("harkmail.imp", before, after, found);
                   // Until the new script is in place its lines wait in
                   // tell.dat or, claimed by the run, in tell.wrk.
                   if (found.at("harkmail.imp") != after.at("harkmail.imp")) {
                     EXPECT_TRUE(found.at("tell.dat") == before.at("tell.dat") ||
                                 found.at("tell.wrk") == before.at("tell.dat"));
                   }
                 });
}

TEST_F(KillDuringRewrite, ZelvanorDefaultLanguage) {
  writeZelvanorData(dir);
  killRepeatedly({"zelvanor", {"/L:G"}, zelvanorEnvironment(dir)}, {"data/Zelvanor.SPK"},
                 [](const auto& before, const auto& after, const auto& found) {
                   expectOldOrNew("data/Zelvanor.SPK", before, after, found);
                 });
}

// The mailbox runs the connect script it finds: a kill leaves the old
// script or the new one, whole.
TEST_F(KillDuringRewrite, ZelvanorConnectScript) {
  writeZelvanorData(dir);
  dir.write("DB0QAM.C", "\xFE" " C DB0OLD\r\nC DB0QAM\r\n");
  killRepeatedly({"zelvanor", {"DB0QST", "DB0QAM", "C"}, zelvanorEnvironment(dir)}, {"DB0QAM.C"},
                 [](const auto& before, const auto& after, const auto& found) {
                   expectOldOrNew("DB0QAM.C", before, after, found);
                 });
}

// The mailbox carries out any script it finds: a kill must never leave a
// half-written DB0QBX.IMP.
TEST_F(KillDuringRewrite, TallymoxImportScript) {
  writeTallymoxFiles(dir, 3000);
  killRepeatedly({"tallymox", {"b", "DB0QBX", "f"}, {}}, {"import/DB0QBX.IMP"},
                 [](const auto& before, const auto& after, const auto& found) {
                   expectOldOrNew("import/DB0QBX.IMP", before, after, found);
                 });
}

}  // namespace
