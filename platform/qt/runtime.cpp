#include "platform/qt/runtime.h"

#include <malloc.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <cstring>

#include "platform/backend/program_check.h"
#include "platform/backend/unit_lookup.h"
#include "platform/backend/window_logic.h"
#include "platform/core/fatal.h"
#include "platform/core/os/os.h"
#include "platform/core/paths.h"
#include "platform/program.h"
#include "platform/qt/fatal_box.h"
#include "platform/qt/held_pointer_router.h"
#include "platform/qt/loaded_window.h"
#include "platform/qt/lost_display.h"

namespace platform::qt {
namespace {

int g_argc = 0;
char** g_argv = nullptr;

// Qt's xcb plugin aborts when it cannot reach the display; ask first, so
// that a missing display becomes the platform's own start failure.
bool DisplayReachable() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && *qpa && std::strncmp(qpa, "xcb", 3) != 0) return true;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  bool ok = c && !xcb_connection_has_error(c);
  if (c) xcb_disconnect(c);
  return ok;
}

// Qt ends the process with qFatal (SIGABRT) when it cannot make its
// platform plugin: QT_QPA_PLATFORM names one that is not installed, or the
// plugin cannot be loaded because the address space is used up. While the
// application is made, that is the platform's own start failure instead
// (the fatal "载入启动窗口失败", exit code 255), after Qt's own lines.
QtMessageHandler g_qtMessages = nullptr;

void StartFailureOnQtFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (g_qtMessages) g_qtMessages(type, context, message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  FatalError(kStartWindowFailed);
}

void SetProgramIcon() {
  QIcon icon;
  for (ByteView png : RegisteredProgram().icons) {
    QImage image;
    if (image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"))
      icon.addPixmap(QPixmap::fromImage(image));
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

// What can wait until the first window has been painted. The icon in five
// sizes (decoded, turned into pixmaps and into the window's icon property)
// took longer than anything else between Qt's start and the window's map; a
// task bar takes it from the property change.
class AfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !posted_) {
      posted_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            SetProgramIcon();
            // The start's decoders and first composition leave freed buffers
            // of a few hundred KB inside the heap; give those pages back.
            malloc_trim(0);
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool posted_ = false;
};

}  // namespace

void SetCommandLine(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

Runtime& Runtime::Get() {
  static Runtime runtime;
  return runtime;
}

void Runtime::Init() {
  os::SystemPath programDir = programDirOverride_.empty() ? os::ProgramDirectory() : programDirOverride_;
  // The clock builds every path from the program directory; a failed change
  // of the current directory costs nothing.
  os::ChangeDirectory(programDir);
  RecordProgramDirectory(std::move(programDir));
  if (!app_ && DisplayReachable()) {  // else LoadStartWindow reports it
    // Qt's shared-memory drawing waits for the X server's reply after every
    // paint that overlaps the last one, as each second-hand step does: two
    // extra wakeups a second for nothing on a 300 x 300 window.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    static int argc = g_argc > 0 ? g_argc : 1;
    static char name[] = "skinclock";
    static char* fallback[] = {name, nullptr};
    g_qtMessages = qInstallMessageHandler(StartFailureOnQtFatal);
    app_ = new QApplication(argc, g_argv ? g_argv : fallback);
    qInstallMessageHandler(g_qtMessages);
    InstallLostDisplayEnd();
    QApplication::setQuitOnLastWindowClosed(false);
    app_->installEventFilter(new HeldPointerRouter(app_));
    SetFatalBoxPresenter(ShowFatalBox);
    app_->installEventFilter(new AfterFirstPaint(app_));
  }
  backend::CheckRegisteredProgram();
}

const form::WindowDefinition* Runtime::Definition(int windowId) const { return backend::FindDefinition(windowId); }

LoadedWindow* Runtime::Window(int windowId) const {
  auto it = windows_.find(windowId);
  return it == windows_.end() ? nullptr : it->second.data();
}

LoadedWindow& Runtime::WindowOf(UnitRef unit) const { return backend::LoadedOrFatal(Window(unit.window)); }

LoadedWindow* Runtime::Load(int windowId) {
  const form::WindowDefinition* def = Definition(windowId);
  if (!def || !app_) return nullptr;
  if (Window(windowId)) return Window(windowId);  // one instance per definition
  auto* window = new LoadedWindow(*def);
  windows_[windowId] = window;
  return window;
}

void Runtime::Forget(LoadedWindow* window) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->second == window) {
      windows_.erase(it);
      break;
    }
  }
  if (windows_.empty() && inLoop_) QApplication::quit();
}

void Runtime::RunLoop() {
  if (!app_ || windows_.empty()) return;
  inLoop_ = true;
  QApplication::exec();
  inLoop_ = false;
}

}  // namespace platform::qt
