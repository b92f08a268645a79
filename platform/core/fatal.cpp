#include "platform/core/fatal.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "platform/core/gbk.h"
#include "platform/core/lifecycle.h"

namespace platform {
namespace {
FatalBoxPresenter g_presenter = nullptr;
std::atomic<bool> g_inFatal{false};
// Static objects are made on the thread that runs main: the GUI thread.
const std::thread::id g_guiThread = std::this_thread::get_id();
}  // namespace

void SetFatalBoxPresenter(FatalBoxPresenter presenter) { g_presenter = presenter; }

bool FatalErrorUnderWay() { return g_inFatal.load(); }

std::string FatalErrorText(std::string_view gbkMessage) {
  std::string text = "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\n\n";  // 运行时出错!
  text += "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";                  // 错误信息：
  text += gbkMessage;
  text += "\n";
  return text;
}

void FatalError(std::string_view gbkMessage) {
  const bool onGuiThread = std::this_thread::get_id() == g_guiThread;
  // One fatal end per process. A second one inside the first (the heap runs
  // out again while the box is built) ends at once, its text already on
  // stderr; one on another thread waits for the first to end the process.
  if (g_inFatal.exchange(true)) {
    if (onGuiThread) _exit(255);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  DropCleanupRoutine();
  std::string text = GbkToUtf8(FatalErrorText(gbkMessage));
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  // The box is a window of the GUI thread; from any other thread (the heap
  // running out in one of Qt's own) the text on stderr is the whole report.
  if (g_presenter && onGuiThread) {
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
