// The floor of what a Qt 6 Widgets program costs here: a frameless 300 x 300
// window that repaints once a second (a line for the seconds), nothing else.
// run_peers.sh measures it beside the clock.
#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const double angle = QTime::currentTime().second() * 6.0 * M_PI / 180.0;
    p.drawLine(150, 150, 150 + int(120 * std::sin(angle)), 150 - int(120 * std::cos(angle)));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.resize(300, 300);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &window, [&window] { window.update(); });
  tick.start(1000);
  window.show();
  return app.exec();
}
