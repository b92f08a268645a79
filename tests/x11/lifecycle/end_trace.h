// The end trace of one run, seen from the tests: a file outside the program
// directory (so a check of what the program wrote there is not disturbed),
// named to the program by SKINCLOCK_END_TRACE. The platform appends
// "cleanup" each time the cleanup routine runs; lifecycle_app appends its own
// lines as well.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lifecycle_test {

class EndTrace {
 public:
  EndTrace();  // a fresh, empty folder for the file; throws when it cannot
  ~EndTrace();
  EndTrace(const EndTrace&) = delete;
  EndTrace& operator=(const EndTrace&) = delete;

  // SKINCLOCK_END_TRACE for the program's environment.
  std::map<std::string, std::string> Environment() const;
  // The lines written so far; none when the file was never created.
  std::vector<std::string> Lines() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// The fatal error box's text in UTF-8 for a UTF-8 message: "运行时出错!", an
// empty line, then "错误信息：" with the message and a line break.
std::string FatalBoxText(std::string_view messageUtf8);

// The platform's fatal messages, in UTF-8.
inline constexpr std::string_view kUnitWindowNotLoadedUtf8 =
    "\xE6\x9C\xAA\xE8\xBD\xBD\xE5\x85\xA5\xE6\xAC\xB2\xE8\xAE\xBF\xE9\x97\xAE\xE7\xAA\x97\xE5\x8F\xA3"
    "\xE7\xBB\x84\xE4\xBB\xB6\xE6\x89\x80\xE5\x9C\xA8\xE7\x9A\x84\xE7\xAA\x97\xE5\x8F\xA3";  // 未载入欲访问窗口组件所在的窗口
inline constexpr std::string_view kWindowNotLoadedUtf8 =
    "\xE6\x8C\x87\xE5\xAE\x9A\xE7\xAA\x97\xE5\x8F\xA3\xE5\xB0\x9A\xE6\x9C\xAA\xE8\xBD\xBD\xE5\x85\xA5";  // 指定窗口尚未载入
inline constexpr std::string_view kDefinitionsBrokenUtf8 =
    "\xE8\xBD\xBD\xE5\x85\xA5\xE7\xAA\x97\xE5\x8F\xA3\xE6\xA8\xA1\xE6\x9D\xBF\xE6\x95\xB0\xE6\x8D\xAE"
    "\xE6\xAE\xB5\xE5\x87\xBA\xE9\x94\x99!";  // 载入窗口模板数据段出错!
inline constexpr std::string_view kStartWindowFailedUtf8 =
    "\xE8\xBD\xBD\xE5\x85\xA5\xE5\x90\xAF\xE5\x8A\xA8\xE7\xAA\x97\xE5\x8F\xA3\xE5\xA4\xB1\xE8\xB4\xA5";  // 载入启动窗口失败
// "分配 <size> 字节内存失败!"
std::string AllocationFailedUtf8(std::string_view decimalSize);
// The fatal box's caption "错误".
inline constexpr std::string_view kFatalCaptionUtf8 = "\xE9\x94\x99\xE8\xAF\xAF";

}  // namespace lifecycle_test
