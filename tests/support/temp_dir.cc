/*
 * Gives a test its own directory and takes it away again. The constructor creates it under the
 * system's temporary path, and the methods resolve their names below it. Reading and writing go
 * through two free functions that move whole files as bytes.
 */
#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "suite-test-XXXXXX").string();
  // mkdtemp puts the chosen name into pattern itself, replacing the six X.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Missing owner rights on the directory would stop the removal. The error_code overloads report
  // a failure without throwing, since an exception leaving a destructor ends the program.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

void TempDir::write(std::string_view name, std::string_view bytes) const {
  std::filesystem::path p = file(name);
  std::filesystem::create_directories(p.parent_path());
  writeWholeFile(p.string(), bytes);
}

std::string TempDir::read(std::string_view name) const { return readWholeFile(file(name)); }

bool TempDir::exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

void TempDir::makeDirectory(std::string_view name) const { std::filesystem::create_directories(file(name)); }

void TempDir::age(std::string_view name, int secondsAgo) const {
  struct timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= secondsAgo;
  // utimes takes the access time first and the modification time second; both get the same value.
  times[1] = times[0];
  utimes(file(name).c_str(), times);
}

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
