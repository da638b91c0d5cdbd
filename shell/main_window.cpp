#include "shell/main_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora::shell {

MainWindow::MainWindow(WindowPlacement placement) : _placement(std::move(placement)) {
    setTitle(QStringLiteral("Velmora"));
    setColor(QColor(0x0A, 0x05, 0x0A));

    const std::optional<QRect> kept = _placement.load();
    // A kept position picks the screen whose area bounds the window; the
    // geometry alone takes it there (setScreen() here would cost the window
    // its keyboard focus under X without a window manager).
    QScreen* target = kept ? QGuiApplication::screenAt(kept->center()) : nullptr;
    if (target == nullptr) {
        target = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    }
    const QRect available = target != nullptr ? target->availableGeometry() : QRect();
    setMinimumSize(WindowPlacement::minimumWithin(available));
    setGeometry(WindowPlacement::fit(kept ? kept->size() : WindowPlacement::kDefaultSize,
                                     kept ? std::optional<QPoint>(kept->topLeft()) : std::nullopt,
                                     available));
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, &MainWindow::rememberPlacement);
}

void MainWindow::rememberPlacement() const {
    if (windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        return;
    }
    _placement.save(geometry());
}

} // namespace velmora::shell
