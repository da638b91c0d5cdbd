// The yardstick for Velmora's start-up: a bare Qt Quick Material window with
// one text and one button, timed the same way (first frame on screen).
#include <QDateTime>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Controls.Material
        ApplicationWindow {
            visible: true
            width: 1280
            height: 800
            title: "Bare"
            Material.theme: Material.Dark
            Column {
                anchors.centerIn: parent
                spacing: 12
                Label { text: "Let chance decide" }
                Button { text: "Go" }
            }
        })");
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    // Timed on the render thread as the swap happens, as Velmora's mark is.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            static std::atomic_bool once{false};
            if (!once.exchange(true)) {
                std::printf("[Engine] First frame shown at %lld ms since the epoch\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
            }
        },
        Qt::DirectConnection);
    return QGuiApplication::exec();
}
