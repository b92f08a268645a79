// A tiny stand-in for the real program, so the X11 harness can test itself:
// a frameless 300x300 window cut to a cross (50-pixel squares missing at the
// corners), centred on the screen, painted blue. It logs what reaches it to
// probe-events.txt beside the executable, one line per event:
//   start <local time, ISO>       input <content of probe-input.txt, if any>
//   press <button> <x> <y>        system-move <1|0>
//   release                       escape
//   second-closed
// Left drag moves the window (the window manager's move when there is one,
// by hand otherwise); a right press opens a menu whose "&Second window"
// opens a second window titled "Probe second"; Esc closes the window, so the
// program exits 0 (or with $PROBE_EXIT_CODE when set).
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

void Log(const QString& line) {
  QFile file(QCoreApplication::applicationDirPath() + "/probe-events.txt");
  if (file.open(QIODevice::Append)) file.write((line + "\n").toUtf8());
}

QRegion CrossRegion() { return QRegion(50, 0, 200, 300) + QRegion(0, 50, 300, 200); }

class SecondWindow : public QWidget {
 public:
  explicit SecondWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setWindowTitle("Probe second");
    resize(160, 80);
    setAttribute(Qt::WA_DeleteOnClose);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    Log("second-closed");
    QWidget::closeEvent(event);
  }
};

class ProbeWindow : public QWidget {
 public:
  ProbeWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setWindowTitle("Probe main");
    setFixedSize(300, 300);
    setMask(CrossRegion());
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 255)); }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    Log(QString("press %1 %2 %3").arg(int(event->button())).arg(at.x()).arg(at.y()));
    if (event->button() == Qt::LeftButton) {
      const bool systemMove = windowHandle()->startSystemMove();
      Log(QString("system-move %1").arg(systemMove ? 1 : 0));
      if (!systemMove) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - pos();
      }
    } else if (event->button() == Qt::RightButton) {
      QMenu menu;
      menu.addAction("&Second window", this, [this] { (new SecondWindow(this))->show(); });
      menu.exec(event->globalPosition().toPoint());
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
  }

  void mouseReleaseEvent(QMouseEvent*) override {
    dragging_ = false;
    Log("release");
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    Log("escape");
    const QByteArray code = qgetenv("PROBE_EXIT_CODE");
    if (!code.isEmpty()) {
      QCoreApplication::exit(code.toInt());
    } else {
      close();
    }
  }

 private:
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Log("start " + QDateTime::currentDateTime().toString(Qt::ISODate));
  QFile input(QCoreApplication::applicationDirPath() + "/probe-input.txt");
  if (input.open(QIODevice::ReadOnly)) Log("input " + QString::fromUtf8(input.readAll()).trimmed());

  ProbeWindow window;
  const QRect screen = window.screen()->geometry();
  window.move(screen.x() + (screen.width() - 300) / 2, screen.y() + (screen.height() - 300) / 2);
  window.show();
  return app.exec();
}
