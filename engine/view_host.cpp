#include "engine/view_host.h"

#include "engine/messenger.h"
#include "engine/platform_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <memory>

namespace velmora::engine {

// Start-up timing for the benchmark; silent unless
// QT_LOGGING_RULES="velmora.startup.timing.info=true".
Q_LOGGING_CATEGORY(lcStartupTiming, "velmora.startup.timing", QtWarningMsg)

ViewHost::ViewHost(QObject* parent) : QObject(parent), _engine(std::make_unique<QQmlEngine>()) {
    // QML modules compiled into App keep their qmldir under :/qt/qml, which
    // Qt 6.4 does not search by default; without it files in sub-folders of a
    // module cannot see the module's other QML types.
    _engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Qt.quit() from QML ends the program the way closing its window does.
    connect(_engine.get(), &QQmlEngine::quit, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
}

ViewHost::~ViewHost() {
    // The root item belongs to the window's scene; it must go before the engine.
    delete _root.data();
}

void ViewHost::install(QQuickWindow* window) {
    const QRect frame = window->geometry();
    _window = window;
    connect(window, &QQuickWindow::widthChanged, this, &ViewHost::updateRootSize);
    connect(window, &QQuickWindow::heightChanged, this, &ViewHost::updateRootSize);
    connect(window, &QWindow::screenChanged, this, &ViewHost::updatePixelRatio);
    window->setGeometry(frame);
    updatePixelRatio();
}

void ViewHost::preloadRoot(const QUrl& url) {
    _preloaded = std::make_unique<QQmlComponent>(_engine.get(), url, QQmlComponent::Asynchronous);
}

bool ViewHost::setRoot(const QUrl& url) {
    if (!_window) {
        qWarning().noquote() << "[Engine] No window to show" << url.toString();
        return false;
    }
    // A file still loading from preloadRoot() is finished here, synchronously.
    QQmlComponent component(_engine.get(), url);
    _preloaded.reset();
    if (component.isError()) {
        for (const auto& error : component.errors()) {
            qWarning().noquote() << "[Engine]" << error.toString();
        }
        return false;
    }
    QObject* object = component.beginCreate(_engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        qWarning().noquote() << "[Engine] Root of" << url.toString() << "is not an Item";
        delete object;
        return false;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParentItem(_window->contentItem());
    component.completeCreate();
    if (component.isError()) {
        for (const auto& error : component.errors()) {
            qWarning().noquote() << "[Engine]" << error.toString();
        }
        delete item;
        return false;
    }
    delete _root.data();
    _root = item;
    updateRootSize();
    // One line when the first frame with the root is on screen (start-up
    // benchmark). A frame synchronised before the root was set can still be
    // swapped after this point, so only a swap after a sync counts. Both
    // signals come on the render thread, so the swap is timed as it happens.
    struct FirstFrameMark {
        std::atomic_bool synced{false};
        std::atomic_bool shown{false};
    };
    auto mark = std::make_shared<FirstFrameMark>();
    // Deleting the guard ends both connections.
    auto* guard = new QObject(this);
    connect(
        _window, &QQuickWindow::afterSynchronizing, guard, [mark]() { mark->synced = true; },
        Qt::DirectConnection);
    connect(
        _window, &QQuickWindow::frameSwapped, guard,
        [mark, guard]() {
            if (!mark->synced || mark->shown.exchange(true)) {
                return;
            }
            qCInfo(lcStartupTiming).noquote()
                << QStringLiteral("[Engine] First frame shown at %1 ms since the epoch")
                       .arg(QDateTime::currentMSecsSinceEpoch());
            guard->deleteLater();
        },
        Qt::DirectConnection);
    Q_EMIT rootChanged();
    return true;
}

void ViewHost::shutDown(std::chrono::milliseconds budget) {
    delete _root.data();
    QElapsedTimer elapsed;
    elapsed.start();
    // A few turns even when no call is open: work resumed by a closing page
    // is queued, and objects it let go of are deleted later.
    for (int turn = 0; turn < 8 || (Messenger::instance().unansweredCalls() > 0 &&
                                    elapsed.elapsed() < budget.count());
         ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void ViewHost::updateRootSize() {
    if (_root && _window) {
        _root->setSize(QSizeF(_window->width(), _window->height()));
    }
}

void ViewHost::updatePixelRatio() {
    if (_window) {
        PlatformSettings::instance().setDevicePixelRatio(_window->devicePixelRatio());
    }
}

} // namespace velmora::engine
