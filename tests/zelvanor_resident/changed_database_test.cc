// Zelvanor.FST changed under a running conversation of the real plug-in:
// replaced by a rename, written over in place, cut short or emptied. The
// conversation answers from what its connect loaded, byte for byte; the
// next connect sees the new file whole (the answers of a plug-in that only
// ever saw it) or reports the short file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/attached_plugin.h"
#include "tests/support/fake_host.h"
#include "tests/support/resident_data.h"

namespace {

// The database with its middle station renamed and moved (same order).
std::string changedDatabase(std::string fst) {
  for (auto [from, to] : {std::pair<std::string, std::string>{"DB0MID", "DB0NEW"}, {"JN48MM", "JO50AA"}})
    fst.replace(fst.find(from), from.size(), to);
  return fst;
}

// Station reports, a prefix listing and a route, in a running conversation.
std::string answers(FakeHost& host) {
  std::string out;
  for (const char* line : {"I C DB0MID", "C DB0NEW", "P DB0", "M R S DB0ABC", "E DB0XYZ", "M"})
    out += host.line(line);
  return out;
}

// Connects, then the answers.
std::string conversation(FakeHost& host) {
  std::string out = host.call(1);
  return out + answers(host);
}

class ChangedDatabase : public AttachedPlugin {
 protected:
  // What a plug-in that never saw the old file answers.
  std::string freshAnswers(const std::string& fst) {
    TempDir other;
    writeResidentData(other);
    other.write("Zelvanor.FST", fst);
    FakeHost fresh(other);
    fresh.start();
    EXPECT_TRUE(fresh.attach());
    EXPECT_EQ(fresh.waitExit(), 0);
    return conversation(fresh);
  }
};

TEST_F(ChangedDatabase, ConversationKeepsItsLoadAndTheNextConnectSeesTheFileWhole) {
  const std::string old = dir.read("Zelvanor.FST");
  const std::string changed = changedDatabase(old);
  const std::string fst = dir.file("Zelvanor.FST");
  struct Case {
    const char* name;
    void (*change)(const TempDir&, const std::string&);
  };
  const Case cases[] = {
      {"replaced by a rename",
       [](const TempDir& d, const std::string& bytes) {
         d.write("Zelvanor.NEW", bytes);
         std::filesystem::rename(d.file("Zelvanor.NEW"), d.file("Zelvanor.FST"));
       }},
      {"written over in place", [](const TempDir& d, const std::string& bytes) { d.write("Zelvanor.FST", bytes); }},
  };
  const std::string before = conversation(host);
  const std::string oldAnswers = answers(host);
  ASSERT_NE(oldAnswers.find("DB0MID"), std::string::npos) << oldAnswers;
  const std::string after = freshAnswers(changed);
  ASSERT_NE(after.find("DB0NEW"), std::string::npos) << after;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("Zelvanor.FST", old);
    ASSERT_EQ(conversation(host), before);
    c.change(dir, changed);
    EXPECT_EQ(answers(host), oldAnswers);
    EXPECT_EQ(conversation(host), after);
  }
}

TEST_F(ChangedDatabase, CutShortOrEmptiedFileIsAnErrorOfTheNextConnectOnly) {
  const std::string old = dir.read("Zelvanor.FST");
  const std::string before = conversation(host);
  const std::string oldAnswers = answers(host);
  for (std::uintmax_t size : {std::uintmax_t{60}, std::uintmax_t{3}, std::uintmax_t{0}}) {
    SCOPED_TRACE(size);
    dir.write("Zelvanor.FST", old);
    ASSERT_EQ(conversation(host), before);
    std::filesystem::resize_file(dir.file("Zelvanor.FST"), size);
    EXPECT_EQ(answers(host), oldAnswers);
    std::string connect = host.call(1);
    EXPECT_NE(connect.find("|G17|G18||G23|"), std::string::npos) << connect;
    EXPECT_TRUE(connect.ends_with("R1")) << connect;
  }
}

}  // namespace

namespace {

// Zelvanor.STN belongs to the set the connect loaded: an edit shows from
// the next connect on, never inside the answers of the database before it.
TEST_F(ChangedDatabase, EditedStationListTakesEffectWithTheNextConnect) {
  host.call(1);
  host.line("I");
  const std::string before = host.line("C DB0MID");
  ASSERT_NE(before.find("middle"), std::string::npos) << before;
  std::string stn = dir.read("Zelvanor.STN");
  stn.replace(stn.find("middle"), 6, "edited");
  dir.write("Zelvanor.STN", stn);
  dir.age("Zelvanor.STN", 3600);  // as if compiled: older than the database
  EXPECT_EQ(host.line("C DB0MID"), before);
  std::string after = before;
  after.replace(after.find("middle"), 6, "edited");
  host.call(1);
  host.line("I");
  EXPECT_EQ(host.line("C DB0MID"), after);
}

}  // namespace
