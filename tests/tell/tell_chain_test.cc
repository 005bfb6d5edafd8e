// harkback, the mailbox (a stand-in) and harkpost, one after the other.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tell/mailbox_stand_in.h"
#include "tests/tell/mailbox_tree.h"

using TellChain = MailboxTest;

// The parameter picks a spelling of the file names, so the whole chain runs once per entry of
// kSpellings.
TEST_P(TellChain, RequestsAreTakenCarriedOutAnsweredAndCleanedUp) {
  MailboxTree box(GetParam());
  // DL3CD's and DL4EF's requests are due: both are marked '>' and meant for DB0ABC. DL1XY's is
  // already 'T' and DL5GH's is for DB0XYZ, so neither may be answered, and both lines must come
  // out of the run unchanged.
  box.writeList({
      listLine("DL1XY", 'T', "", "DIR OLD @ DB0ABC"),
      listLine("DL3CD", '>', "", "dir info @ DB0ABC"),
      listLine("DL4EF", '>', "DB0ABC", "KILL 5 @DB0ABC"),
      listLine("DL5GH", '>', "DB0XYZ", "DIR @DB0XYZ"),
  });
  ASSERT_EQ(box.run("harkback").exitCode, 0);
  StandInLog log;
  carryOut(box.dir, "harkback.imp", log);

  EXPECT_EQ(log.unknown, std::vector<std::string>{});
  EXPECT_EQ(log.exports, std::vector<std::string>{"DL3CD: dir info"});
  // Asserted rather than expected, because the lines below index both messages.
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].sendLine, "s DL3CD < DB0ABC Tell Response de DB0ABC: dir info");
  EXPECT_EQ(log.messages[0].body, (std::vector<std::string>{"Output of dir info", "for DL3CD"}));
  EXPECT_EQ(log.messages[1].sendLine, "s DL4EF < DB0ABC Tell Response de DB0ABC: KILL 5");
  EXPECT_EQ(log.messages[1].body, (std::vector<std::string>{"", "Invalid command: KILL 5"}));
  EXPECT_EQ(box.list(), crlf({
                            listLine("DL1XY", 'T', "", "DIR OLD @ DB0ABC"),
                            listLine("DL3CD", 'T', "", "dir info @ DB0ABC"),
                            listLine("DL4EF", 'T', "DB0ABC", "KILL 5 @DB0ABC"),
                            listLine("DL5GH", '>', "DB0XYZ", "DIR @DB0XYZ"),
                        }));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(box.dir.path()))
    if (entry.is_regular_file()) left.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order, and the spelling of the names can change how they
  // sort, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> kept{spelled("bulletin.zub", GetParam()), spelled("harkback.chk", GetParam()),
                                spelled("init.zub", GetParam())};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);

  // A second round finds nothing new.
  ASSERT_EQ(box.run("harkback").exitCode, 0);
  // A fresh log, so that the messages of the first round are not counted again. Both requests
  // taken then now stand as 'T' in the list.
  StandInLog second;
  carryOut(box.dir, "harkback.imp", second);
  EXPECT_TRUE(second.messages.empty());
  EXPECT_TRUE(second.unknown.empty());
}

INSTANTIATE_TEST_SUITE_P(Spellings, TellChain, kSpellings, spellingName);
