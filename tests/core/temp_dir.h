// A fresh directory for one test, removed with everything in it afterwards.
#pragma once
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/paths.h"

namespace clocktest {

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/clock-core-XXXXXX";
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    if (path_.empty()) return;
    ::nftw(
        path_.c_str(),
        [](const char* p, const struct stat*, int, struct FTW*) {
          ::chmod(p, 0700);  // a test may have taken the write bit away
          return ::remove(p);
        },
        16, FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The file system's path of a name inside (UTF-8).
  std::string Fs(std::string_view utf8Name = {}) const {
    return utf8Name.empty() ? path_ : path_ + "/" + std::string(utf8Name);
  }
  // The clock's path of the directory ("\tmp\clock-core-..."), GBK, or of a
  // GBK name inside it.
  std::string Clock(std::string_view gbkName = {}) const {
    std::string dir(platform::ClockDirFromFileSystem(path_).view());
    return gbkName.empty() ? dir : dir + "\\" + std::string(gbkName);
  }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& fsPath, std::string_view bytes) {
  std::ofstream out(fsPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& fsPath) {
  std::ifstream in(fsPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Exists(const std::string& fsPath) {
  struct stat status {};
  return ::lstat(fsPath.c_str(), &status) == 0;
}

}  // namespace clocktest
