#include "tallymox/user_database.h"


#include "common/little_endian.h"
#include "common/program_exit.h"
#include "tallymox/console.h"

namespace {

constexpr std::size_t kRecordsPerBlock = 128;

Text255 textField(const unsigned char* record, std::size_t offset, std::size_t width) {
  return Text255(getNulText(record, offset, width));
}

}  // namespace

UserRecord decodeUserRecord(const unsigned char* record) {
  UserRecord user;
  user.call = textField(record, 0, 7);
  user.name = textField(record, 7, 15);
  std::string myBbs = getNulText(record, 22, 25);
  user.myBbs = std::string_view(myBbs).substr(0, myBbs.find('.'));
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

int UserDatabase::open(std::string_view dosName) {
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  return file_.open(dosName);
}

bool UserDatabase::atEnd() {
  if (buffer_.size() - pos_ >= kUserRecordSize) return false;
  if (ended_ || !file_.isOpen()) return true;
  buffer_.erase(0, pos_);
  pos_ = 0;
  std::size_t kept = buffer_.size();
  buffer_.resize(kept + kRecordsPerBlock * kUserRecordSize);
  std::size_t got = file_.read(buffer_.data() + kept, buffer_.size() - kept);
  buffer_.resize(kept + got);
  // InputFile::read returns fewer bytes only at the end of the file.
  if (buffer_.size() < kept + kRecordsPerBlock * kUserRecordSize) ended_ = true;
  return buffer_.size() < kUserRecordSize;
}

bool UserDatabase::readNextUser(UserRecord& user) {
  if (atEnd()) return false;
  user = decodeUserRecord(reinterpret_cast<const unsigned char*>(buffer_.data() + pos_));
  pos_ += kUserRecordSize;
  return true;
}

void openUserDatabase(UserDatabase& database) {
  int error = database.open("users.zub");
  if (error == 0) return;
  console::writeOwnLine("error opening users.zub");
  exitProgram(error);
}
