#include "platform/qt/fatal_box.h"

#include <signal.h>
#include <unistd.h>

#include <QMessageBox>
#include <QTimer>

namespace platform::qt {
namespace {

int g_answerAfterMs = -1;

// How long the box may take to come up. With the address space used up Qt
// cannot start the thread of its session-bus connection, and the
// accessibility bridge that the box's first label starts then waits for that
// thread for ever; a failure inside a library that holds its own lock (libxcb
// reading from the X server) would wait the same way. The end comes without
// the box then, its text already on stderr.
constexpr unsigned kBoxComesUpSeconds = 5;

void EndWithoutTheBox(int) { _exit(255); }

}  // namespace

void AnswerFatalBoxAfter(int ms) { g_answerAfterMs = ms; }

void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8) {
  signal(SIGALRM, EndWithoutTheBox);
  alarm(kBoxComesUpSeconds);
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(captionUtf8),
                  QString::fromStdString(textUtf8), QMessageBox::Ok);
  // The first turn of the box's own loop: it is shown and waits for the user.
  QTimer::singleShot(0, &box, [] { alarm(0); });
  if (g_answerAfterMs >= 0) QTimer::singleShot(g_answerAfterMs, &box, &QMessageBox::accept);
  box.exec();
}

}  // namespace platform::qt
