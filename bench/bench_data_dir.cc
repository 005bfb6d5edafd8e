/*
 * Creates the limit data on the first call, in a static object that later calls share and whose
 * destructor deletes the directory.
 */
#include "bench/bench_data_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

struct DataDirectory {
  std::string path;
  LimitDataNames names;
  DataDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvbench.XXXXXX").string();
    // mkdtemp puts the real name into pattern in place, so writeLimitData, run second, gets the
    // created directory.
    if (mkdtemp(pattern.data()) == nullptr || writeLimitData(pattern, 100, SUITE_SOURCE_DATA, names) != 0) {
      std::cerr << "cannot write the limit data\n";
      std::exit(1);
    }
    path = pattern + "/";
  }
  ~DataDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& benchDataDirectory(LimitDataNames** names) {
  static DataDirectory directory;
  if (names != nullptr) *names = &directory.names;
  return directory.path;
}
