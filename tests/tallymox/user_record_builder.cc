/*
 * Lays out one 512-byte user record in memory and returns it as a string. The buffer starts as
 * zeros, the unused gaps get the filler, and each field is then written at its fixed offset, so
 * unset fields stay zero.
 */
#include "tests/tallymox/user_record_builder.h"

#include <algorithm>

#include "common/little_endian.h"

namespace {

// Longer text is cut at the width so it cannot spill into the next field; shorter text leaves the
// zeros behind it.
void putText(unsigned char* record, std::size_t offset, std::size_t width, const std::string& text) {
  std::copy_n(text.begin(), std::min(width, text.size()), record + offset);
}

}  // namespace

std::string TestUser::record() const {
  unsigned char r[512] = {};
  for (auto [offset, width] : {std::pair<std::size_t, std::size_t>{218, 1}, {248, 35}, {287, 29}, {317, 195}})
    std::fill_n(r + offset, width, filler);
  putText(r, 0, 7, call);
  putText(r, 7, 15, name);
  putText(r, 22, 25, myBbs);
  putText(r, 47, 21, prompt);
  putText(r, 68, 4, speak);
  putText(r, 72, 40, password);
  putText(r, 112, 80, alterReject);
  putText(r, 192, 21, loginCommand);
  putU16(r, 213, helpLevel);
  putU16(r, 215, lines);
  putU8(r, 217, noPurge);
  putI32(r, 219, lastBoxLogin);
  putI32(r, 223, lastDirNews);
  putI32(r, 227, lastQuit);
  putI32(r, 231, mailSent);
  putI32(r, 235, mailGot);
  putI32(r, 239, mailRead);
  putI32(r, 243, logins);
  putU8(r, 247, myBbsOk);
  putI32(r, 283, myBbsTime);
  putU8(r, 316, readable);
  // The explicit size keeps the zero bytes, which would otherwise end the string.
  return std::string(reinterpret_cast<const char*>(r), sizeof r);
}

std::string userRecord(const std::string& call, const std::string& myBbs) {
  TestUser user;
  user.call = call;
  user.myBbs = myBbs;
  return user.record();
}
