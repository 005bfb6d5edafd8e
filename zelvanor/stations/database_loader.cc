// Loading Zelvanor.FST: the time-stamp check, the counts, the size, the
// records held or the file kept open, and the six load errors.
#include "zelvanor/stations/database_loader.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <new>
#include <vector>
#include <string>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/files.h"
#include "common/fresh_memory.h"
#include "common/little_endian.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/message_fill.h"

namespace {

constexpr char kCr = '\r';
constexpr std::int64_t kMemoryReserve = 50;  // bytes that must stay free before each link entry

// Replaces the replyBuffer with the text of one load error, the common end
// included, and flushes it; then names the cause on standard error (the
// path and the reason). Gives false, the result of the failed load.
// `highestEntry` is only used by code 5.
bool reportLoadError(Session& s, int code, std::string_view cause, std::int64_t highestEntry = 0) {
  Text255& reply = s.conversation.replyBuffer;
  auto line = [&](std::string_view text) {
    reply += text;
    reply += kCr;
  };
  reply.clear();
  reply += kCr;
  switch (code) {
    case 1: line(messageText(s.messages, 1)); line(messageText(s.messages, 2)); break;
    case 2: line(messageText(s.messages, 4)); line(messageText(s.messages, 5)); break;
    case 3: line(messageText(s.messages, 7)); break;
    case 4:
      line(messageText(s.messages, 9));
      line(fillNumber(messageText(s.messages, 10), kMaxStations));
      // Message 11 carries the station limit as well; the language files word
      // it so (for example "at most 2 x [number] links").
      line(fillNumber(messageText(s.messages, 11), kMaxStations));
      break;
    case 5:
      line(messageText(s.messages, 13));
      line(fillNumber(messageText(s.messages, 14), static_cast<std::int32_t>(highestEntry / 2)));
      break;
    default: line(messageText(s.messages, 17)); line(messageText(s.messages, 18)); break;
  }
  reply += kCr;
  line(messageText(s.messages, 23));
  flushReply(s);
  writeCauseLine(cause);
  return false;
}

std::string counted(std::int64_t stations, std::int64_t links) {
  return std::to_string(stations) + " stations and " + std::to_string(links) + " links";
}

// "PATH of YYYY-MM-DD HH:MM:SS" (local time, to the second), or why the
// file cannot be found.
std::string datedName(std::string_view dosName) {
  std::string path = hostPath(dosName);
  FileStatus status;
  if (!env().status(path, status) || !status.regular) return path + " (" + fileErrorText(normalFileError(dosName)) + ")";
  std::time_t seconds = static_cast<std::time_t>(status.modifiedSeconds);
  std::tm local{};
  char shown[32] = "?";
  if (localtime_r(&seconds, &local)) std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &local);
  return path + " of " + shown;
}

// Why the database is out of date: it and every source it is not newer than.
std::string outOfDateCause(std::string_view fstName, const std::vector<std::string_view>& olderSources) {
  std::string cause = datedName(fstName) + " is not newer than ";
  for (std::size_t i = 0; i < olderSources.size(); ++i) {
    if (i > 0) cause += " and ";
    cause += datedName(olderSources[i]);
  }
  return cause + " (in 2-second steps); compile the lists with zelvcomp";
}

// Strictly newer than the source; a source that cannot be found is not older.
bool newerThan(std::int64_t fstStamp, std::string_view source) {
  auto sourceStamp = fileTimeStamp(source);
  return sourceStamp && fstStamp > *sourceStamp;
}

// Entries 0..L+1 are reserved in order, each while at least kMemoryReserve
// bytes are still free. Gives the number of the first entry that would not
// get memory, or -1 when all of them fit.
std::int64_t firstEntryWithoutMemory(std::int64_t entries) {
  const std::int64_t entrySize = static_cast<std::int64_t>(sizeof(LinkRecord));
  std::int64_t available = env().freeMemory();
  if (available >= kMemoryReserve + entries * entrySize) return -1;
  if (available < kMemoryReserve) return 0;
  return (available - kMemoryReserve) / entrySize + 1;
}

}  // namespace

FstFileName::FstFileName(std::string_view directory) {
  static constexpr std::string_view kName = "Zelvanor.FST";
  directory.copy(text_, directory.size());
  kName.copy(text_ + directory.size(), kName.size());
  size_ = directory.size() + kName.size();
}

bool loadStationDatabase(Session& s) {
  return loadStationDatabase(s, s.settings.runMode == RunMode::resident ? DatabaseForm::held : DatabaseForm::byRecord);
}

bool loadStationDatabase(Session& s, DatabaseForm form) {
  // Shared from before the time stamps are looked at: zelvcomp --into puts
  // a new set in place under the exclusive lock. Without it (a directory
  // that cannot be locked) the load goes on as before.
  DirectoryLock setLock;
  setLock.take(s.settings.dataDirectory.view(), DirectoryLock::Kind::shared, true);
  const FstFileName fstName(s.settings.dataDirectory.view());
  std::string_view name = fstName.view();
  auto fstStamp = fileTimeStamp(name);
  // The file as it is found, for the sysop's line of a failed load.
  auto path = [&] { return hostPath(name); };
  if (!fstStamp) return reportLoadError(s, 1, path() + ": " + fileErrorText(normalFileError(name)));
  std::vector<std::string_view> olderSources;
  for (std::string_view source : {s.settings.stnFileName.view(), s.settings.lnkFileName.view()})
    if (!newerThan(*fstStamp, source)) olderSources.push_back(source);
  if (!olderSources.empty()) return reportLoadError(s, 2, outOfDateCause(name, olderSources));

  auto file = std::make_unique<InputFile>();
  if (int error = file->open(name); error != 0) return reportLoadError(s, 3, path() + ": " + fileErrorText(error));
  // A read that stops short: a failed read is the conversation's error, a
  // file that ends too soon error 6.
  auto shortRead = [&](const std::string& cause) {
    if (file->error() == 0) return reportLoadError(s, 6, cause);
    s.conversation.ioError = file->error();
    return false;
  };

  unsigned char header[kFstHeaderSize];
  if (file->readAt(0, reinterpret_cast<char*>(header), sizeof header) != sizeof header)
    return shortRead(path() + ": shorter than the 4 bytes of its counts");
  std::int16_t stations = getI16(header, 0);
  std::int16_t links = getI16(header, 2);
  if (links > kMaxLinks || stations > kMaxStations)
    return reportLoadError(s, 4, path() + ": " + counted(stations, links) + ", more than the " +
                                  counted(kMaxStations, kMaxLinks) + " it may hold");
  if (stations < 0 || links < 0)  // no count of a sound file
    return reportLoadError(s, 6, path() + ": counts of " + counted(stations, links) + " below zero");
  auto noMemory = [&] { return path() + ": not enough memory for " + counted(stations, links); };
  auto tooShort = [&] { return path() + ": shorter than its counts of " + counted(stations, links) + " say"; };

  std::int64_t entries = links + 2;
  if (std::int64_t stop = firstEntryWithoutMemory(entries); stop >= 0) return reportLoadError(s, 5, noMemory(), stop - 1);
  // The records end where the counts say; the file must reach that far.
  const auto size = static_cast<std::size_t>(kFstHeaderSize) + static_cast<std::size_t>(stations) * kStationRecordSize +
                    static_cast<std::size_t>(links) * kLinkRecordSize;
  FileStatus status;
  if (!file->status(status)) return reportLoadError(s, 6, path() + ": its size cannot be taken");
  if (status.size < size) return reportLoadError(s, 6, tooShort());

  StationDatabase loaded;
  if (form == DatabaseForm::held) {
    // The file's records in one block of their exact size (allocated
    // without being filled: every byte comes from the file), read at once.
    std::unique_ptr<unsigned char[]> bytes;
    try {
      bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
      prefaultForWriting(bytes.get(), size);
    } catch (const std::bad_alloc&) {
      return reportLoadError(s, 5, noMemory(), 0);
    }
    if (file->readAt(0, reinterpret_cast<char*>(bytes.get()), size) != size) return shortRead(tooShort());
    loaded.hold(std::move(bytes), size);
  } else {
    loaded.readByRecord(std::move(file));
  }
  loaded.stationCount = stations;
  loaded.linkCount = links;
  loaded.stnFile = std::move(s.database.stnFile);
  if (s.settings.runMode == RunMode::resident) {
    // A conversation lasts as long as its user likes: it takes the station
    // list of its set now, under the lock, and gives the lock back.
    loaded.stnFile.refresh(s.settings.stnFileName.view());
  } else {
    loaded.setLock = std::move(setLock);
  }
  s.database = std::move(loaded);
  // A fresh load starts the conversation's station buffers afresh (callsign "?").
  s.conversation.stationA = StationRecord{};
  s.conversation.stationB = StationRecord{};
  s.conversation.readBuffer = StationRecord{};
  return true;
}
