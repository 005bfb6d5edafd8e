// The input and output floors: the least a program of the suite can do for
// the input and output its task needs, linked as the programs are.
//
//   floor_io --read FILE  reads FILE once, in 64 KiB blocks: the floor of
//                         a program that has to read a whole file
//   floor_io --fsync F    writes 4 KiB to F, forces it to disk, closes: the
//                         cost of one forced write
//   floor_io --rewrite LIST SCRIPT BYTES [--answers]
//                         the least a durable rewrite of a list can do: read
//                         LIST, write its copy (floor.lst beside LIST) and a
//                         script of BYTES bytes under scratch names, force
//                         both to disk, rename both into place (the copy
//                         over an earlier one) and force both directories;
//                         with --answers it then reads and erases every
//                         file harkback.* of the working directory, as the
//                         sender of the answers must (LIST itself stays)
//   floor_io --replace FILE BYTES
//                         the least a durable replacement of a small file
//                         can do: write BYTES bytes under a scratch name
//                         beside FILE, force them to disk, rename the
//                         scratch file over FILE and force the directory
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool readWhole(const char* name, std::string* text) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  static char block[65536];
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
    if (text != nullptr) text->append(block, static_cast<std::size_t>(n));
  return ::close(fd) == 0;
}

bool writeDurably(const std::string& name, const char* data, std::size_t size) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool readAndEraseAnswers() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return false;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir))
    if (std::strncmp(entry->d_name, "harkback.", 9) == 0) names.emplace_back(entry->d_name);
  ::closedir(dir);
  std::string text;
  for (const std::string& name : names) {
    text.clear();
    if (!readWhole(name.c_str(), &text) || ::unlink(name.c_str()) != 0) return false;
  }
  return true;
}

int rewriteFloor(const std::string& list, const std::string& script, std::size_t scriptBytes, bool answers) {
  std::string text;
  if (!readWhole(list.c_str(), &text)) return 1;
  std::string scriptText(scriptBytes, 'x');
  std::string copy = directoryOf(list) + "/floor.lst";
  std::string scratch = script + ".floor";
  if (!writeDurably(scratch, scriptText.data(), scriptText.size())) return 1;
  if (::rename(scratch.c_str(), script.c_str()) != 0 || !syncDirectory(directoryOf(script))) return 1;
  if (!writeDurably(copy + ".new", text.data(), text.size())) return 1;
  if (::rename((copy + ".new").c_str(), copy.c_str()) != 0 || !syncDirectory(directoryOf(copy))) return 1;
  return answers && !readAndEraseAnswers() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return readWhole(argv[2], nullptr) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--fsync") == 0) {
    char block[4096];
    std::memset(block, 'x', sizeof block);
    return writeDurably(argv[2], block, sizeof block) ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "--replace") == 0) {
    std::string text(static_cast<std::size_t>(std::strtoul(argv[3], nullptr, 10)), 'x');
    std::string file = argv[2];
    bool ok = writeDurably(file + ".new", text.data(), text.size()) &&
              ::rename((file + ".new").c_str(), file.c_str()) == 0 && syncDirectory(directoryOf(file));
    return ok ? 0 : 1;
  }
  if ((argc == 5 || (argc == 6 && std::strcmp(argv[5], "--answers") == 0)) && std::strcmp(argv[1], "--rewrite") == 0)
    return rewriteFloor(argv[2], argv[3], static_cast<std::size_t>(std::strtoul(argv[4], nullptr, 10)), argc == 6);
  return 2;
}
