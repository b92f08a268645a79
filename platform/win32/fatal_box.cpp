#include "platform/win32/fatal_box.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_api.h"

namespace platform::win32 {
namespace {

int g_answerAfterMs = -1;

// The message box is a dialog of this thread; OK ends it.
BOOL CALLBACK AnswerIfMessageBox(HWND hwnd, LPARAM) {
  wchar_t name[16] = {};
  if (GetClassNameW(hwnd, name, 16) && lstrcmpW(name, L"#32770") == 0) PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
  return TRUE;
}

void CALLBACK AnswerFatalBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), AnswerIfMessageBox, 0);
}

}  // namespace

void AnswerFatalBoxAfter(int ms) { g_answerAfterMs = ms; }

void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8) {
  // A thread timer: the message box's own loop delivers it.
  if (g_answerAfterMs >= 0) SetTimer(nullptr, 0, static_cast<UINT>(g_answerAfterMs), AnswerFatalBox);
  // Task-modal: the program's other windows take no input while it shows.
  MessageBoxW(nullptr, Utf8ToWide(textUtf8).c_str(), Utf8ToWide(captionUtf8).c_str(),
              MB_OK | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace platform::win32
