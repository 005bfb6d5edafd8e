/*
 * Reads fixed-size records through a block buffer and turns their bytes into fields. atEnd does
 * all the refilling: nextRecord calls it before handing out a pointer into the buffer, and
 * readNextUser decodes what nextRecord returns. open has to come first, because it sizes the
 * buffer and resets the positions these three share. A scan that only compares calls can pair
 * nextRecord with callOf, myBbsOf or MyBbsKey and skip the full decode.
 */
#include "tallymox/user_database.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "tallymox/console.h"

namespace {

constexpr std::size_t kRecordsPerBlock = 128;

std::string_view nulText(const unsigned char* record, std::size_t offset, std::size_t width) {
  std::string_view field(reinterpret_cast<const char*>(record + offset), width);
  return field.substr(0, field.find('\0'));
}

Text255 textField(const unsigned char* record, std::size_t offset, std::size_t width) {
  return Text255(nulText(record, offset, width));
}

}  // namespace

UserRecord decodeUserRecord(const unsigned char* record) {
  UserRecord user;
  user.call = textField(record, 0, 7);
  user.name = textField(record, 7, 15);
  // Covers bytes 22 to 46, between name (7 to 21) and prompt (from 47).
  user.myBbs = myBbsOf(record);
  user.prompt = textField(record, 47, 21);
  user.speak = textField(record, 68, 4);
  user.hasPassword = record[72] != 0;
  user.alterReject = textField(record, 112, 80);
  user.loginCommand = textField(record, 192, 21);
  user.helpLevel = getU16(record, 213);
  user.lines = getU16(record, 215);
  user.noPurge = getU8(record, 217);
  user.lastBoxLogin = getI32(record, 219);
  user.lastDirNews = getI32(record, 223);
  user.lastQuit = getI32(record, 227);
  user.mailSent = getI32(record, 231);
  user.mailGot = getI32(record, 235);
  user.mailRead = getI32(record, 239);
  user.logins = getI32(record, 243);
  user.myBbsOk = getU8(record, 247);
  user.myBbsTime = getI32(record, 283);
  user.readable = getU8(record, 316);
  return user;
}

std::string_view callOf(const unsigned char* record) { return nulText(record, 0, 7); }

std::string_view myBbsOf(const unsigned char* record) {
  std::string_view address = nulText(record, kMyBbsOffset, kMyBbsWidth);
  return address.substr(0, address.find('.'));
}

// The length 2 keeps the leading NUL in the search set; built from the bare literal, the view
// would end at that NUL and be empty.
MyBbsKey::MyBbsKey(std::string_view key)
    : key_(key), plain_(key.size() <= kMyBbsWidth && key.find_first_of(std::string_view("\0.", 2)) == std::string_view::npos) {}

bool MyBbsKey::matches(const unsigned char* record) const {
  // A mailbox call holds neither a NUL nor a full stop, so only a plain key
  // can match; it must fill the field up to its end, a NUL or a full stop.
  if (!plain_) return myBbsOf(record) == key_;
  const unsigned char* field = record + kMyBbsOffset;
  // The size test comes first because a key of the full 25 bytes has no byte after it in the
  // field: field[25] is already the prompt. For the key "AB1", byte 3 must be NUL or a full stop,
  // so "AB12" fails here.
  if (key_.size() < kMyBbsWidth && field[key_.size()] != 0 && field[key_.size()] != '.') return false;
  return std::memcmp(field, key_.data(), key_.size()) == 0;
}

int UserDatabase::open(std::string_view dosName) {
  buffer_.assign(kRecordsPerBlock * kUserRecordSize, 0);
  pos_ = 0;
  filled_ = 0;
  ended_ = false;
  return file_.open(dosName);
}

bool UserDatabase::atEnd() {
  // pos_ moves only after this test has found a whole record, so it never passes filled_ and the
  // unsigned difference cannot wrap.
  if (filled_ - pos_ >= kUserRecordSize) return false;
  if (ended_ || !file_.isOpen()) return true;
  std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_), buffer_.begin() + static_cast<std::ptrdiff_t>(filled_),
            buffer_.begin());
  filled_ -= pos_;
  pos_ = 0;
  // A file of 1300 bytes gives a short first read, which sets ended_; two records are handed out,
  // and the last 276 bytes then count as the end.
  std::size_t wanted = buffer_.size() - filled_;
  std::size_t got = file_.read(reinterpret_cast<char*>(buffer_.data() + filled_), wanted);
  filled_ += got;
  // InputFile::read returns fewer bytes only at the end of the file.
  if (got < wanted) ended_ = true;
  return filled_ < kUserRecordSize;
}

const unsigned char* UserDatabase::nextRecord() {
  if (atEnd()) return nullptr;
  const unsigned char* record = buffer_.data() + pos_;
  pos_ += kUserRecordSize;
  return record;
}

bool UserDatabase::readNextUser(UserRecord& user) {
  const unsigned char* record = nextRecord();
  if (record == nullptr) return false;
  user = decodeUserRecord(record);
  return true;
}

int openUserDatabase(UserDatabase& database) {
  int error = database.open("users.zub");
  if (error == 0) return 0;
  console::writeOwnLine("error opening users.zub");
  reportFileError("users.zub", error);
  return error;
}
