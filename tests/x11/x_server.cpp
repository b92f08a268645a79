#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "child_process.h"

namespace x11test {

namespace {

// X errors are process-wide in Xlib. The handler notes the serial of the
// newest failed request; a trap asks whether it is one of its own.
Display* g_lastErrorDisplay = nullptr;
unsigned long g_lastErrorSerial = 0;

int RecordXError(Display* display, XErrorEvent* event) {
  g_lastErrorDisplay = display;
  g_lastErrorSerial = event->serial;
  return 0;
}

int ReportLostServer(Display* display) {
  // Xlib ends the process after this returns; say why first.
  std::fprintf(stderr, "x11 harness: lost the connection to X server %s\n", DisplayString(display));
  return 0;
}

void InstallErrorHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  XSetErrorHandler(RecordXError);
  XSetIOErrorHandler(ReportLostServer);
  // A server that died mid-test should end the test with the message
  // above, not silently by SIGPIPE on the next write.
  signal(SIGPIPE, SIG_IGN);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw HarnessError("mkdtemp failed: " + std::string(std::strerror(errno)));
  return pattern;
}

// The environment for the server and the window manager: ours, pointed at
// the new display and at a private home.
std::vector<std::string> ServerEnvironment(const std::string& display, const std::filesystem::path& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    for (const char* drop : {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR="}) {
      if (entry.rfind(drop, 0) == 0) entry.clear();
    }
    if (!entry.empty()) env.push_back(entry);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  return env;
}

// Reads the display number Xvfb writes to -displayfd, within the deadline.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout, ChildProcess& server) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw HarnessError("Xvfb did not report its display within the deadline");
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    if (ready < 0 && errno != EINTR) throw HarnessError("poll on the -displayfd pipe failed");
    if (ready > 0) {
      char buffer[32];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        throw HarnessError("Xvfb ended before reporting its display");
      }
    } else if (!server.IsRunning()) {
      throw HarnessError("Xvfb ended before reporting its display");
    }
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  InstallErrorHandlers();
  firstSerial_ = NextRequest(display);
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return g_lastErrorDisplay == display_ && g_lastErrorSerial >= firstSerial_;
}

bool XServer::IsAvailable() { return !FindInPath("Xvfb").empty(); }
bool XServer::IsWindowManagerAvailable() { return !FindInPath("openbox").empty(); }

XServer::XServer(const XServerOptions& options) : options_(options) {
  tempDir_ = MakeTempDir("x11test-server-");
  try {
    StartXvfb();
    Connect();
    PaintRoot();
    if (options_.windowManager) StartWindowManager();
  } catch (const HarnessError& e) {
    const std::string log = Log();
    Shutdown();
    throw HarnessError(std::string(e.what()) + "\n--- server log ---\n" + log);
  }
}

XServer::~XServer() { Shutdown(); }

void XServer::Shutdown() {
  if (windowManager_) windowManager_->Stop(std::chrono::milliseconds{1000});
  windowManager_.reset();
  if (display_) {
    XCloseDisplay(display_);
    // A later connection may get the same address; its serials start anew.
    if (g_lastErrorDisplay == display_) g_lastErrorDisplay = nullptr;
  }
  display_ = nullptr;
  // SIGTERM lets Xvfb remove its lock file and socket.
  if (xvfb_) xvfb_->Stop(std::chrono::milliseconds{2000});
  xvfb_.reset();
  std::error_code ignored;
  if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ignored);
  tempDir_.clear();
}

void XServer::StartXvfb() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw HarnessError("pipe2 failed");
  SpawnSettings settings;
  const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x" +
                             std::to_string(options_.depth);
  settings.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-noreset", "-nolisten", "tcp"};
  settings.environment = ServerEnvironment("", tempDir_);
  settings.workingDir = tempDir_;
  settings.stdoutPath = tempDir_ / "xvfb.log";
  settings.stderrPath = tempDir_ / "xvfb.log";
  settings.inheritedFd = fds[1];
  try {
    xvfb_ = std::make_unique<ChildProcess>(settings);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  try {
    displayName_ = ":";  // appended: GCC 12 at -O3 warns falsely on "..." + string
    displayName_ += ReadDisplayNumber(fds[0], options_.startTimeout, *xvfb_);
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
}

void XServer::Connect() {
  InstallErrorHandlers();
  display_ = XOpenDisplay(displayName_.c_str());
  if (!display_) throw HarnessError("cannot connect to Xvfb on " + displayName_);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    throw HarnessError("Xvfb has no XTEST extension");
  }
  if (!XShapeQueryExtension(display_, &event, &error)) throw HarnessError("Xvfb has no SHAPE extension");
}

Window XServer::Root() const { return DefaultRootWindow(display_); }

void XServer::PaintRoot() {
  Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  // Spread each 8-bit channel over the visual's mask (24 bits: the identity).
  auto channel = [](unsigned long mask, unsigned value) -> unsigned long {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long maxValue = mask >> shift;
    return ((value * maxValue + 127) / 255) << shift;
  };
  const unsigned long pixel = channel(visual->red_mask, (options_.rootRgb >> 16) & 0xFF) |
                              channel(visual->green_mask, (options_.rootRgb >> 8) & 0xFF) |
                              channel(visual->blue_mask, options_.rootRgb & 0xFF);
  XSetWindowBackground(display_, Root(), pixel);
  XClearWindow(display_, Root());
  XSync(display_, False);
}

void XServer::StartWindowManager() {
  std::filesystem::create_directories(tempDir_ / ".config");
  SpawnSettings settings;
  settings.argv = {"openbox", "--sm-disable"};
  settings.environment = ServerEnvironment(displayName_, tempDir_);
  settings.workingDir = tempDir_;
  settings.stdoutPath = tempDir_ / "openbox.log";
  settings.stderrPath = tempDir_ / "openbox.log";
  windowManager_ = std::make_unique<ChildProcess>(settings);
  // Owning WM_S0 is not enough: during its start-up openbox can lose a map
  // request, leaving the program's first window unmapped for good. Ready
  // means it managed a window of ours (set WM_STATE on it).
  const Window test = XCreateSimpleWindow(display_, Root(), 0, 0, 10, 10, 0, 0, 0);
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  auto managed = [&] {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, test, wmState, 0, 2, False, AnyPropertyType, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return type != None;
  };
  const auto deadline = std::chrono::steady_clock::now() + options_.startTimeout;
  bool ready = false;
  while (!ready && std::chrono::steady_clock::now() < deadline) {
    XMapWindow(display_, test);
    XSync(display_, False);
    ready = WaitUntil(managed, std::chrono::milliseconds{250});
    if (!ready) XUnmapWindow(display_, test);
  }
  XDestroyWindow(display_, test);
  XSync(display_, False);
  if (!ready) throw HarnessError("openbox did not manage a window within the deadline");
}

std::string XServer::Log() const {
  if (tempDir_.empty()) return {};
  std::string log = ReadWholeFile(tempDir_ / "xvfb.log");
  if (std::filesystem::exists(tempDir_ / "openbox.log")) {
    log += "--- openbox ---\n" + ReadWholeFile(tempDir_ / "openbox.log");
  }
  return log;
}

void XServer::Kill() {
  // Kept reachable, so that a leak checker does not count the dropped
  // connection against the test.
  static std::vector<Display*> dropped;
  if (display_) dropped.push_back(display_);
  if (g_lastErrorDisplay == display_) g_lastErrorDisplay = nullptr;
  display_ = nullptr;
  if (xvfb_) {
    ::kill(xvfb_->Pid(), SIGKILL);
    xvfb_->WaitFor(std::chrono::milliseconds{2000});
    // What Xvfb would have removed on a polite stop.
    const std::string number = displayName_.substr(1);
    std::error_code ignored;
    std::filesystem::remove("/tmp/.X11-unix/X" + number, ignored);
    std::filesystem::remove("/tmp/.X" + number + "-lock", ignored);
  }
  if (windowManager_) windowManager_->Stop(std::chrono::milliseconds{1000});
  windowManager_.reset();
}

pid_t XServer::ServerPid() const { return xvfb_ ? xvfb_->Pid() : 0; }
pid_t XServer::WindowManagerPid() const { return windowManager_ ? windowManager_->Pid() : 0; }

}  // namespace x11test
