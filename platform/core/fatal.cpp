#include "platform/core/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/core/gbk.h"
#include "platform/core/lifecycle.h"

namespace platform {
namespace {
FatalBoxPresenter g_presenter = nullptr;
bool g_inFatal = false;
}  // namespace

void SetFatalBoxPresenter(FatalBoxPresenter presenter) { g_presenter = presenter; }

std::string FatalErrorText(std::string_view gbkMessage) {
  std::string text = "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\n\n";  // 运行时出错!
  text += "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";                  // 错误信息：
  text += gbkMessage;
  text += "\n";
  return text;
}

void FatalError(std::string_view gbkMessage) {
  DropCleanupRoutine();
  std::string text = GbkToUtf8(FatalErrorText(gbkMessage));
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  // A fatal error inside the box itself (out of memory while drawing it) must
  // not recurse: the text is already on stderr.
  if (g_presenter && !g_inFatal) {
    g_inFatal = true;
    // Whatever goes wrong while the box is shown, the end stays the same.
    std::set_terminate([] { _exit(255); });
    try {
      g_presenter(GbkToUtf8("\xB4\xED\xCE\xF3"), text);  // 错误
    } catch (...) {
    }
  }
  _exit(255);
}

}  // namespace platform
