// Builds users.zub records for tests: every field the tools read, written
// at its offset, the rest zero. Text fields are copied as given (a value as
// wide as its field leaves no NUL).
#pragma once

#include <cstdint>
#include <string>

struct TestUser {
  std::string call;
  std::string name;
  std::string myBbs;
  std::string prompt;
  std::string speak;
  std::string password;
  std::string alterReject;
  std::string loginCommand;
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
  // Written into the unused bytes, to show they are not read.
  std::uint8_t filler = 0;

  std::string record() const;
};

// A user with only call and MyBBS set.
std::string userRecord(const std::string& call, const std::string& myBbs);
