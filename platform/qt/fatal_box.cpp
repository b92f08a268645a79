#include "platform/qt/fatal_box.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdlib>

namespace platform::qt {

void ShowFatalBox(const std::string& captionUtf8, const std::string& textUtf8) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(captionUtf8),
                  QString::fromStdString(textUtf8), QMessageBox::Ok);
  // Tests that provoke a fatal error set a time after which nobody will
  // answer the box, so a run can never wait forever for a click.
  if (const char* ms = std::getenv("SKINCLOCK_FATAL_BOX_TIMEOUT_MS")) {
    int timeout = std::atoi(ms);
    if (timeout >= 0) QTimer::singleShot(timeout, &box, &QMessageBox::accept);
  }
  box.exec();
}

}  // namespace platform::qt
