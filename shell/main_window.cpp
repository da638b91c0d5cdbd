#include "shell/main_window.h"

namespace velmora::shell {

MainWindow::MainWindow() {
    setTitle(QStringLiteral("Velmora"));
    setMinimumSize(QSize(360, 560));
    resize(1280, 800);
    setColor(QColor(0x0A, 0x05, 0x0A));
}

} // namespace velmora::shell
