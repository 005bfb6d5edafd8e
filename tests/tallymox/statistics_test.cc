// Settings lines, record decoding, the user database reader and times.
#include <gtest/gtest.h>

#include <vector>

#include "common/env.h"
#include "tallymox/statistics_settings.h"
#include "tallymox/stored_time.h"
#include "tallymox/user_database.h"
#include "tests/support/temp_dir.h"
#include "tests/tallymox/user_record_builder.h"

namespace {

// Applies the lines in order to one settings object, so a later line can overwrite an earlier one.
StatisticsSettings settingsOf(const std::vector<std::string>& lines) {
  StatisticsSettings settings;
  for (const std::string& line : lines) applySettingsLine(settings, line);
  return settings;
}

// The "=" must follow the key directly, so "sysop = SPACED" and "savenames=X" set nothing. Blanks
// at either end of a value are kept. An empty "lifetime=" is overwritten by the 30 after it, and
// the bare "lifetime" without "=" leaves that 30 alone.
TEST(StatisticsSettings, KeysInColumnOneSetTheirValueUnchangedAndTheLastLineWins) {
  StatisticsSettings s = settingsOf({
      "# sysop=COMMENT",
      "sysop=DL1FIRST",
      "Sysop=CAPITAL",
      " sysop=INDENTED",
      "sysop = SPACED",
      "sysop=DL2LAST",
      "savepfad=C:\\Box\\Import ",
      "savename= All Users",
      "lifetime=",
      "lifetime=30",
      "lifetime",
      "savenames=X",
  });
  EXPECT_EQ(s.sysop.view(), "DL2LAST");
  EXPECT_EQ(s.savepfad.view(), "C:\\Box\\Import ");
  EXPECT_EQ(s.savename.view(), " All Users");
  EXPECT_EQ(s.lifetime.view(), "30");
}

// A comment line and a key in capitals count as missing, and a missing key gives an empty value,
// not a default.
TEST(StatisticsSettings, MissingKeysStayEmpty) {
  StatisticsSettings s = settingsOf({"#lifetime=9", "savepfad=out", "LIFETIME=7"});
  EXPECT_EQ(s.savepfad.view(), "out");
  EXPECT_TRUE(s.lifetime.empty());
  EXPECT_TRUE(s.savename.empty());
  EXPECT_TRUE(s.sysop.empty());
}

std::vector<unsigned char> bytesOf(const std::string& record) { return {record.begin(), record.end()}; }

// The numbers are chosen to expose a wrong width or sign: 65535 would become -1 if read as a
// signed 16-bit value, and 300 needs two bytes that differ. The mailbox is decoded up to its first
// dot, and of the password only its presence is kept.
TEST(UserRecord, FieldsAreReadAtTheirOffsets) {
  TestUser t;
  t.call = "DL1ABC";
  t.name = "Hans Meier";
  t.myBbs = "DB0ABC.#BAY.DEU.EU";
  t.prompt = "%c de %y>";
  t.speak = "DL";
  t.password = "secret";
  t.alterReject = "reject";
  t.loginCommand = "dir new";
  t.helpLevel = 65535;
  t.lines = 24;
  t.noPurge = 1;
  t.lastBoxLogin = 100000;
  t.lastDirNews = -2;
  t.lastQuit = 2147483647;
  // The smallest 32-bit value, written as a difference because 2147483648 does not fit an int.
  t.mailSent = -2147483647 - 1;
  t.mailGot = 12;
  t.mailRead = 13;
  t.logins = 14;
  t.myBbsOk = 255;
  t.myBbsTime = 300;
  t.readable = 7;
  t.filler = 'X';
  std::vector<unsigned char> bytes = bytesOf(t.record());
  UserRecord u = decodeUserRecord(bytes.data());
  EXPECT_EQ(u.call.view(), "DL1ABC");
  EXPECT_EQ(u.name.view(), "Hans Meier");
  EXPECT_EQ(u.myBbs.view(), "DB0ABC");
  EXPECT_EQ(u.prompt.view(), "%c de %y>");
  EXPECT_EQ(u.speak.view(), "DL");
  EXPECT_TRUE(u.hasPassword);
  EXPECT_EQ(u.alterReject.view(), "reject");
  EXPECT_EQ(u.loginCommand.view(), "dir new");
  EXPECT_EQ(u.helpLevel, 65535);
  EXPECT_EQ(u.lines, 24);
  EXPECT_EQ(u.noPurge, 1);
  EXPECT_EQ(u.lastBoxLogin, 100000);
  EXPECT_EQ(u.lastDirNews, -2);
  EXPECT_EQ(u.lastQuit, 2147483647);
  EXPECT_EQ(u.mailSent, -2147483647 - 1);
  EXPECT_EQ(u.mailGot, 12);
  EXPECT_EQ(u.mailRead, 13);
  EXPECT_EQ(u.logins, 14);
  EXPECT_EQ(u.myBbsOk, 255);
  EXPECT_EQ(u.myBbsTime, 300);
  EXPECT_EQ(u.readable, 7);
}

// A text that fills its field has no NUL to stop at, so decoding has to stop at the field's
// length; otherwise it would run on into the next field.
TEST(UserRecord, TextWithoutNulEndsAtTheFieldsEnd) {
  TestUser t;
  t.call = "ABCDEFG";                    // 7 bytes: the whole field
  t.name = "NAME5678901234X";            // 15 bytes
  t.myBbs = "DB0ABCDEFGHIJKLMNOPQRSTUV";  // 25 bytes, no "."
  t.speak = "DLEN";
  t.prompt = "P";
  std::vector<unsigned char> bytes = bytesOf(t.record());
  UserRecord u = decodeUserRecord(bytes.data());
  EXPECT_EQ(u.call.view(), "ABCDEFG");
  EXPECT_EQ(u.name.view(), "NAME5678901234X");
  EXPECT_EQ(u.myBbs.view(), "DB0ABCDEFGHIJKLMNOPQRSTUV");
  EXPECT_EQ(u.speak.view(), "DLEN");
  EXPECT_FALSE(u.hasPassword);
}

// The scan compares the key in place; it must agree with the field as
// decoded for every way the field can end.
TEST(UserRecord, MyBbsComparedInPlaceAgreesWithTheDecodedField) {
  // The field may end at a NUL, at a dot or at its 25th byte. The one ending in "TU." has its dot
  // in the very last byte and decodes to 24 characters, and ".DB0" decodes to nothing.
  const std::string fields[] = {"DB0ABC", "DB0ABC.#BAY.DEU.EU", "DB0ABCD", "DB0AB", "",
                                "DB0ABCDEFGHIJKLMNOPQRSTUV", "DB0ABCDEFGHIJKLMNOPQRSTU.", ".DB0"};
  // Keys that must not match by accident: one with a dot, which no decoded field can contain, one
  // of 26 characters, longer than the field, and one with a NUL inside. The empty key has to match
  // the empty field and ".DB0".
  const std::string keys[] = {"DB0ABC", "DB0AB", "DB0ABCD", "", "DB0ABC.", "DB0ABCDEFGHIJKLMNOPQRSTUV",
                              "DB0ABCDEFGHIJKLMNOPQRSTU", "DB0ABCDEFGHIJKLMNOPQRSTUVW", std::string("DB0\0", 4)};
  for (const std::string& field : fields) {
    std::vector<unsigned char> bytes = bytesOf(userRecord("C", field));
    for (const std::string& key : keys)
      EXPECT_EQ(MyBbsKey(key).matches(bytes.data()), myBbsOf(bytes.data()) == key) << field << " / " << key;
  }
}

TEST(UserDatabase, ReadsWholeRecordsAndIgnoresStrayBytes) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 1000; ++i) file += userRecord("C" + std::to_string(i), "B");
  dir.write("users.zub", file + std::string(100, 'x'));
  dir.write("empty.zub", "");
  // 511 bytes are still too few for one record.
  dir.write("short.zub", std::string(511, 'x'));

  UserDatabase database;
  ASSERT_EQ(database.open(dir.file("users.zub")), 0);
  UserRecord user;
  int count = 0;
  while (database.readNextUser(user)) {
    // Numbered calls show that no record is lost, repeated or out of order, also where one read of
    // the file ends and the next begins.
    EXPECT_EQ(user.call.view(), "C" + std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 1000);
  EXPECT_TRUE(database.atEnd());

  for (const char* name : {"empty.zub", "short.zub"}) {
    UserDatabase other;
    ASSERT_EQ(other.open(dir.file(name)), 0);
    EXPECT_FALSE(other.readNextUser(user)) << name;
  }
  UserDatabase missing;
  // open returns a positive errno, here 2 for a missing file, where Env itself returns it negated.
  EXPECT_EQ(missing.open(dir.file("none.zub")), 2);
}

// Fails every read after the first `goodReads`.
class FailingReads : public Env {
 public:
  explicit FailingReads(int goodReads) : goodReads_(goodReads) {}
  long read(int fd, char* buffer, std::size_t count) override {
    // The counter is tested before it goes down: with 1 the first read passes, and the second and
    // later ones fail.
    if (goodReads_-- <= 0) return -5;  // EIO
    return Env::read(fd, buffer, count);
  }

 private:
  int goodReads_;
};

// A read error ends the records where it struck and is kept for the run
// to end with.
TEST(UserDatabase, AReadErrorEndsTheRecordsAndIsKept) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 300; ++i) file += userRecord("C", "B");
  dir.write("users.zub", file);
  // One read succeeds, so the error strikes in the middle of the file and not at its start.
  FailingReads failing(1);
  setEnv(&failing);
  UserDatabase database;
  ASSERT_EQ(database.open(dir.file("users.zub")), 0);
  UserRecord user;
  int read = 0;
  while (database.readNextUser(user)) ++read;
  // Put back before `failing` goes out of scope.
  setEnv(nullptr);
  // How many records come out depends on how much one read fetches, so the test asks only that
  // some are missing.
  EXPECT_LT(read, 300);
  EXPECT_EQ(database.error(), 5);
}

// Zero and negative values mean no time. The others are shown four hours behind UTC, in summer as
// in winter: 14400 is midnight on 1 January 1970, and 1 still falls on the evening before. Seconds
// are cut off, not rounded, so 794412000 and 794412059 give the same text.
TEST(StoredTime, Table) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "---"},
      {-1, "---"},
      {-2147483647 - 1, "---"},
      {1, "31.12.1969  20:00"},
      {14400, "01.01.1970  00:00"},
      {28799, "01.01.1970  03:59"},
      {951842096, "29.02.2000  12:34"},
      {1709179200, "29.02.2024  00:00"},
      {1677643199, "28.02.2023  23:59"},
      {1677643200, "01.03.2023  00:00"},
      {946699199, "31.12.1999  23:59"},
      {946699200, "01.01.2000  00:00"},
      {1619820420, "30.04.2021  18:07"},
      {794412000, "05.03.1995  10:00"},
      {794412059, "05.03.1995  10:00"},
      {2147483647, "18.01.2038  23:14"},
  };
  for (const Case& c : cases) EXPECT_EQ(storedTimeText(c.value), c.text) << c.value;
}

// Day 0 is 1 January 1970. The range takes in 1900 and 2100, which are not leap years although 4
// divides them, and 2000, which is one.
TEST(StoredTime, DatesFollowTheGregorianCalendarDayByDay) {
  // Walks a plain calendar from 1900-01-01 (day -25567) to 2100-12-31.
  auto isLeap = [](std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  CalendarDate expected{1900, 1, 1};
  for (std::int64_t day = -25567; expected.year <= 2100; ++day) {
    CalendarDate got = dateFromDays(day);
    // ASSERT stops at the first wrong day; with EXPECT one slip could be reported again for
    // thousands of days after it.
    ASSERT_EQ(got.year, expected.year) << day;
    ASSERT_EQ(got.month, expected.month) << day;
    ASSERT_EQ(got.day, expected.day) << day;
    int length = monthDays[expected.month - 1] + (expected.month == 2 && isLeap(expected.year) ? 1 : 0);
    // Moves the expected date on by one day, carrying into the month and then the year. The loop
    // ends when the year reaches 2101.
    if (++expected.day > length) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

TEST(StoredTime, DateTextHasNoLeadingZeros) {
  EXPECT_EQ(dateText({1995, 3, 5}), "5.3.1995");
  EXPECT_EQ(dateText({2024, 12, 31}), "31.12.2024");
}

}  // namespace
