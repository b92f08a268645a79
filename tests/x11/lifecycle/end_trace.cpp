/*
 * Gives a test its own temporary folder for the end trace, hands the file's path to the program
 * through the environment and reads the lines back; it also builds the expected fatal box texts.
 * The folder is removed with the EndTrace object.
 */
#include "end_trace.h"

#include <stdlib.h>

#include <fstream>

#include "harness_basics.h"

namespace lifecycle_test {

namespace fs = std::filesystem;

EndTrace::EndTrace() {
  std::string pattern = (fs::temp_directory_path() / "lifecycle-trace-XXXXXX").string();
  // mkdtemp writes the final name into pattern itself, so folder_ is set only afterwards.
  if (!mkdtemp(pattern.data())) throw x11test::HarnessError("cannot make a folder for the end trace");
  folder_ = pattern;
  file_ = folder_ / "end-trace.txt";
}

EndTrace::~EndTrace() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(folder_, error);
}

std::map<std::string, std::string> EndTrace::Environment() const { return {{"SKINCLOCK_END_TRACE", file_.string()}}; }

std::vector<std::string> EndTrace::Lines() const {
  std::vector<std::string> lines;
  std::ifstream in(file_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FatalBoxText(std::string_view messageUtf8) {
  std::string text = "\xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xB6\xE5\x87\xBA\xE9\x94\x99!\n\n";  // 运行时出错!
  text += "\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A";                  // 错误信息：
  text += messageUtf8;
  text += '\n';
  return text;
}

std::string AllocationFailedUtf8(std::string_view decimalSize) {
  // "分配 %d 字节内存失败!"
  return "\xE5\x88\x86\xE9\x85\x8D " + std::string(decimalSize) +
         " \xE5\xAD\x97\xE8\x8A\x82\xE5\x86\x85\xE5\xAD\x98\xE5\xA4\xB1\xE8\xB4\xA5!";
}

}  // namespace lifecycle_test
