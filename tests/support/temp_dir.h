// TempDir: a fresh directory under /tmp for one test, removed with everything
// in it when the object dies. Helpers write and read whole files as bytes.
#pragma once

#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(std::string_view name) const;
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  void makeDirectory(std::string_view name) const;
  // Sets the modification time of a file to `secondsAgo` before now.
  void age(std::string_view name, int secondsAgo) const;

 private:
  std::string path_;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, std::string_view bytes);
