// A private X server for one test (or one suite): Xvfb on a free display,
// a solid root colour so screenshots show a window's shape, optionally the
// openbox window manager, and the harness's own connection to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "harness_basics.h"
#include "x11_types.h"

namespace x11test {

class ChildProcess;

struct XServerOptions {
  int width = 1280;
  int height = 1024;
  int depth = 24;
  std::uint32_t rootRgb = 0xFF00FF;  // 0xRRGGBB; magenta shows through a shaped window
  bool windowManager = false;        // start openbox and wait until it manages the screen
  std::chrono::milliseconds startTimeout = kDefaultTimeout;
};

class XServer {
 public:
  // True when Xvfb can be started; tests skip otherwise.
  static bool IsAvailable();
  static bool IsWindowManagerAvailable();

  // Starts the server (and the window manager when asked) and connects.
  // Throws HarnessError, with the server's log, when that fails.
  explicit XServer(const XServerOptions& options = {});
  // Closes the connection, ends the window manager and the server, and
  // removes the server's temporary directory.
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The harness's connection, for queries, screenshots and input.
  Display* display() const { return display_; }
  Window Root() const;
  // ":N", for DISPLAY.
  const std::string& DisplayName() const { return displayName_; }
  const XServerOptions& Options() const { return options_; }
  Rect ScreenRect() const { return {0, 0, options_.width, options_.height}; }
  bool HasWindowManager() const { return windowManager_ != nullptr; }
  // Xvfb's (and openbox's) output, for diagnosing a failed start.
  std::string Log() const;

  // Ends the server at once with SIGKILL, as a crash or the end of the
  // session would, under the programs still connected to it. The harness's
  // own connection is dropped unclosed (a word to a dead server would end
  // the test process through Xlib): display() is null from then on.
  void Kill();

  // The pids of the server and the window manager (0 when none).
  pid_t ServerPid() const;
  pid_t WindowManagerPid() const;

 private:
  void StartXvfb();
  void Connect();
  void PaintRoot();
  void StartWindowManager();
  void Shutdown();

  XServerOptions options_;
  std::filesystem::path tempDir_;
  std::unique_ptr<ChildProcess> xvfb_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::string displayName_;
  Display* display_ = nullptr;
};

// Records an X protocol error instead of letting Xlib end the process, so a
// query about a window that just vanished fails softly.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  // Flushes the requests made since construction; true when any failed.
  bool Failed();

 private:
  Display* display_;
  unsigned long firstSerial_;
};

}  // namespace x11test
