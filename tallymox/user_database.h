// The mailbox's user database users.zub: fixed records of 512 bytes, no
// header, read front to back; bytes after the last whole record are ignored.
//
// Each record is decoded field by field at its offset. A text field ends at
// its first NUL, or at the end of the field when it holds none (never in the
// next field); `myBbs` also ends before its first ".". Of the password only
// whether one is stored is kept, so the secret goes no further than decoding.
// The file is read in blocks of whole records; a read error ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/short_string.h"

inline constexpr std::size_t kUserRecordSize = 512;

struct UserRecord {
  Text255 call;
  Text255 name;
  Text255 myBbs;  // the mailbox call: the address up to its first "."
  Text255 prompt;
  Text255 speak;
  bool hasPassword = false;
  Text255 alterReject;
  Text255 loginCommand;
  std::uint16_t helpLevel = 0;
  std::uint16_t lines = 0;
  std::uint8_t noPurge = 0;
  std::int32_t lastBoxLogin = 0;
  std::int32_t lastDirNews = 0;
  std::int32_t lastQuit = 0;
  std::int32_t mailSent = 0;
  std::int32_t mailGot = 0;
  std::int32_t mailRead = 0;
  std::int32_t logins = 0;
  std::uint8_t myBbsOk = 0;
  std::int32_t myBbsTime = 0;
  std::uint8_t readable = 0;
};

// Decodes one record of kUserRecordSize bytes.
UserRecord decodeUserRecord(const unsigned char* record);
// The call and the mailbox call of a record, as views into its bytes: what
// the scans compare, without decoding the rest.
std::string_view callOf(const unsigned char* record);
std::string_view myBbsOf(const unsigned char* record);
inline constexpr std::size_t kMyBbsOffset = 22;
inline constexpr std::size_t kMyBbsWidth = 25;

// A mailbox call to look for: matches(record) is myBbsOf(record) == key,
// decided in place (what the scan over every record asks). The key's text
// must outlive it.
class MyBbsKey {
 public:
  explicit MyBbsKey(std::string_view key);
  bool matches(const unsigned char* record) const;

 private:
  std::string_view key_;
  bool plain_;  // no NUL, no full stop, not longer than the field
};

class UserDatabase {
 public:
  // 0 or the errno of the failed open.
  int open(std::string_view dosName);
  // True when no whole record is left.
  bool atEnd();
  // Fills `user` from the next record; false (and nothing read) at the end.
  bool readNextUser(UserRecord& user);
  // The bytes of the next record, valid until the next call; nullptr at the end.
  const unsigned char* nextRecord();
  // The first read error, 0 while none: the records end at it.
  int error() const { return file_.error(); }
  void close() { file_.close(); }

 private:
  InputFile file_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
};

// Opens users.zub in the current directory: 0, or after "error opening
// users.zub" on a line of its own the errno of the failed open, for the
// run to end with.
int openUserDatabase(UserDatabase& database);
