// MemoryEnv: an Env whose files live in memory, for fuzz targets.
//
// Files are given by host path; directories are implied by the paths of
// the files in them. Standard output and any created file are collected in
// memory (standard output is dropped unless kept). Time stamps are fixed per
// file. Nothing touches the real file system, so a target can run millions
// of inputs without disk traffic.
#pragma once

#include <cerrno>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/env.h"

class MemoryEnv : public Env {
 public:
  struct File {
    std::string bytes;
    std::int64_t modified = 1000000;
    std::uint64_t id = 0;  // stands for the inode: kept by a rename
  };

  void put(const std::string& path, std::string bytes, std::int64_t modified = 1000000);
  const std::map<std::string, File>& files() const { return files_; }
  std::string standardOutput;
  bool keepStandardOutput = false;

  int open(const std::string& path, OpenMode mode) override;
  long read(int fd, char* buffer, std::size_t count) override;
  long readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) override;
  long write(int fd, const char* buffer, std::size_t count) override;
  int seek(int fd, std::int64_t offset) override;
  int sync(int fd) override;
  int close(int fd) override;
  bool status(const std::string& path, FileStatus& out) override;
  bool fileStatus(int fd, FileStatus& out) override;
  // Every file is a regular one of the running account, with one name.
  bool linkStatus(const std::string& path, FileStatus& out) override;
  int truncate(const std::string& path, std::uint64_t size) override;
  int truncateOpen(int fd, std::uint64_t size) override;
  int syncDirectory(const std::string&) override { return 0; }
  int lockExclusive(const std::string&) override { return -ENOLCK; }
  int lockDirectory(const std::string&, bool, bool) override { return -ENOLCK; }
  int writersOf(int) override { return 0; }
  std::vector<std::string> listDirectory(const std::string& path) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int setModifiedTime(const std::string& path, std::int64_t seconds) override;
  std::optional<std::string> variable(const char* name) override;
  std::string programPath() override { return "/opt/zelvanor/zelvanor"; }
  // Room for some 7500 link entries: a header with more links gives the
  // out-of-memory report, one with fewer goes on to read the records.
  std::int64_t freeMemory() override { return 150000; }

  std::map<std::string, std::string> variables;

 private:
  struct Open {
    std::string path;
    std::size_t position = 0;
    bool writing = false;
  };
  std::map<std::string, File> files_;
  std::map<int, Open> open_;
  int nextFd_ = 10;
  std::uint64_t nextId_ = 1;
};
