#include "platform/qt/fatal_box.h"

#include <QMessageBox>
#include <QTimer>

namespace platform::qt {
namespace {
int g_answerAfterMs = -1;
}

void AnswerFatalBoxAfter(int ms) { g_answerAfterMs = ms; }

void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(captionUtf8),
                  QString::fromStdString(textUtf8), QMessageBox::Ok);
  if (g_answerAfterMs >= 0) QTimer::singleShot(g_answerAfterMs, &box, &QMessageBox::accept);
  box.exec();
}

}  // namespace platform::qt
