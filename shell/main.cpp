#include "engine/app_loader.h"
#include "engine/platform_settings.h"
#include "engine/view_host.h"
#include "scene3d/renderers/egl_context.h"
#include "shell/main_window.h"
#include "shell/plugin_registration.h"
#include "shell/quit_with_window.h"

#include <QApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QIcon>

#include <cstdio>

namespace {
Q_LOGGING_CATEGORY(lcStartupTiming, "velmora.startup.timing", QtWarningMsg)
} // namespace

int main(int argc, char** argv) {
    // On X11, Qt Quick draws through EGL as the 3D views do: one GL stack is
    // loaded instead of two, and Qt's GLX start-up probe (a throwaway context)
    // is skipped. A choice the user made wins.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    }
    // The GL driver loads beside the application object instead of inside
    // the window's constructor; the window's GL start-up then finds it there.
    const std::jthread glDriver = scene3d::preloadEglDriver();
    // Widgets are only here for the native file and share dialogs.
    QApplication app(argc, argv);
    qCInfo(lcStartupTiming).noquote()
        << QStringLiteral("[Shell] application made at %1 ms").arg(QDateTime::currentMSecsSinceEpoch());
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    // Matches the desktop entry scripts/run.sh installs.
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setQuitOnLastWindowClosed(true);
    velmora::engine::trackApplicationLifecycle();

    velmora::shell::MainWindow window;
    // The main window is the program: closing it ends it.
    velmora::shell::quitWithWindow(window);
    velmora::engine::ViewHost host;
    host.install(&window);
    velmora::shell::registerPlugins(host.registry(), &window);

    qCInfo(lcStartupTiming).noquote()
        << QStringLiteral("[Shell] window and plugins ready at %1 ms").arg(QDateTime::currentMSecsSinceEpoch());
    velmora::engine::AppLoader loader;
    const bool loaded = loader.load();
    qCInfo(lcStartupTiming).noquote()
        << QStringLiteral("[Shell] App loaded at %1 ms").arg(QDateTime::currentMSecsSinceEpoch());
    if (!loaded) {
        std::fprintf(stderr, "Velmora: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    // The logo is one of App's resources, there once App is loaded. The small
    // copies are enough for a window icon, and each size given is decoded.
    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/logo_64.png"), QSize(64, 64));
    icon.addFile(QStringLiteral(":/assets/logo_128.png"), QSize(128, 128));
    QApplication::setWindowIcon(icon);
    if (loader.entryPoint()(&host) != 0) {
        std::fprintf(stderr, "Velmora: the App library failed to start\n");
        return 1;
    }
    window.show();
    const int code = QApplication::exec();
    host.shutDown(std::chrono::milliseconds(500));
    return code;
}
