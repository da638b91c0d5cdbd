#include "shell/quit_with_window.h"

#include <QCoreApplication>
#include <QWindow>

namespace velmora::shell {

void quitWithWindow(QWindow& window) {
    QObject::connect(&window, &QWindow::visibleChanged, qApp, [](bool visible) {
        if (!visible) {
            // Queued, so the close in progress finishes first.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    });
}

} // namespace velmora::shell
