/*
 * Runs the app's root view in a real window and lets callers find, click and wait for items by
 * objectName. loadApp comes first: activate, resize and click use the window it creates, while
 * lookups before it just come back empty. A lookup walks the object tree, keeps what is really
 * shown, and the click waits for that item to stop moving. Waiting goes through QTest::qWait,
 * which keeps the event loop turning, so animations and channel replies advance meanwhile.
 */
#include "screen_harness.h"

#include "engine/channel_names.h"
#include "engine/messenger.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::testing {

using engine::MethodReply;

// The handler reads answer at the time of each call, so a test can change it between two openings.
FakeUrlLauncher::FakeUrlLauncher() {
    engine::Messenger::instance().setMethodHandler(
        QString::fromLatin1(engine::channels::kUrlLauncher),
        [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
            if (call.method != QStringLiteral("openUrl")) {
                reply(MethodReply::notImplemented(
                    QString::fromLatin1(engine::channels::kUrlLauncher), call.method));
                return;
            }
            // Recorded before the reply is chosen, so refused and failed openings are listed too.
            // A call without a url entry adds an empty string.
            openedUrls << call.arguments.toMap().value(QStringLiteral("url")).toString();
            switch (answer) {
            case Answer::Opened:
                reply(MethodReply::success(true));
                return;
            case Answer::NotOpened:
                reply(MethodReply::success(false));
                return;
            case Answer::Error:
                reply(MethodReply::error(QStringLiteral("open_failed"),
                                         QStringLiteral("No browser")));
                return;
            }
        },
        this);
}

// The handler captures this object, so it is replaced with an empty one before the object goes
// away.
FakeUrlLauncher::~FakeUrlLauncher() {
    engine::Messenger::instance().setMethodHandler(
        QString::fromLatin1(engine::channels::kUrlLauncher), {});
}

ScreenHarness::ScreenHarness() = default;

ScreenHarness::~ScreenHarness() {
    // Reset by hand, host before the window it was installed in, so both are gone before the loop
    // below and the fakes outlive them.
    _host.reset();
    _window.reset();
    // Views being torn down still call their channels (stop a sound, resize a
    // surface); each call and its answer take a trip through the event loop.
    // Let them finish here, while the fixture's plugins still answer, so no
    // awaiting task is left suspended when the test program ends.
    for (int round = 0; round < 8; ++round) {
        // processEvents alone does not carry out deleteLater requests made outside a running event
        // loop, so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Returns void because the ASSERT macros leave a function with a plain return; after a failed load
// the window is never shown.
void ScreenHarness::loadApp(int width, int height) {
    _window = std::make_unique<QQuickWindow>();
    _window->resize(width, height);
    _host = std::make_unique<engine::ViewHost>();
    _host->install(_window.get());
    ASSERT_TRUE(_host->setRoot(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/VelmoraApp.qml"))));
    _window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    settle();
}

void ScreenHarness::activate() {
    _window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(_window.get()));
}

void ScreenHarness::resize(int width, int height) {
    _window->resize(width, height);
    settle();
}

QQuickItem* ScreenHarness::root() const {
    return _host ? _host->rootItem() : nullptr;
}

// Follows both QObject children and visual child items, since an item's parent in one tree can
// differ from its parent in the other. An item reached both ways is listed once, thanks to seen.
// Outer objects come before those inside them.
QList<QObject*> ScreenHarness::findAll(const QString& objectName) const {
    QList<QObject*> found;
    if (!_window) {
        return found;
    }
    QSet<QObject*> seen;
    std::function<void(QObject*)> walk = [&](QObject* object) {
        if (object == nullptr || seen.contains(object)) {
            return;
        }
        seen.insert(object);
        if (object->objectName() == objectName) {
            found << object;
        }
        for (QObject* child : object->children()) {
            walk(child);
        }
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        }
    };
    walk(_window->contentItem());
    return found;
}

QObject* ScreenHarness::find(const QString& objectName) const {
    const auto all = findAll(objectName);
    return all.isEmpty() ? nullptr : all.front();
}

QQuickItem* ScreenHarness::item(const QString& objectName) const {
    return qobject_cast<QQuickItem*>(find(objectName));
}

QList<QQuickItem*> ScreenHarness::visibleItems(const QString& objectName) const {
    QList<QQuickItem*> shown;
    for (QObject* object : findAll(objectName)) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item != nullptr && isShown(item)) {
            shown << item;
        }
    }
    return shown;
}

// Two shown matches also give nullptr, so a caller never gets an arbitrary one of them.
QQuickItem* ScreenHarness::visibleItem(const QString& objectName) const {
    const auto shown = visibleItems(objectName);
    return shown.size() == 1 ? shown.front() : nullptr;
}

bool ScreenHarness::isShown(const QQuickItem* item) {
    if (item == nullptr || !item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        return false;
    }
    // isVisible already accounts for hidden ancestors, but opacity() is the item's own value: a
    // button at 1.0 inside a page at 0.0 is caught only by this walk.
    for (const QQuickItem* parent = item; parent != nullptr; parent = parent->parentItem()) {
        if (parent->opacity() <= 0.0) {
            return false;
        }
    }
    return item->window() != nullptr;
}

QRectF ScreenHarness::windowRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void ScreenHarness::click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    // A page still sliding in moves its buttons under the pointer; on a busy
    // machine the push transition can outlast any fixed settle time.
    QRectF last = windowRect(item);
    int stillFrames = 0;
    QElapsedTimer moving;
    moving.start();
    // Three equal readings in a row, about 60 ms, count as still; one change starts the count
    // again. After 5 seconds the click goes to the last known place.
    while (stillFrames < 3 && moving.elapsed() < 5000) {
        QTest::qWait(20);
        const QRectF now = windowRect(item);
        stillFrames = now == last ? stillFrames + 1 : 0;
        last = now;
    }
    const QPointF centre = last.center();
    // The event is sent to the window, so whatever lies on top at that point receives it, as with
    // a real pointer.
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre.toPoint());
    QTest::qWait(30);
}

bool ScreenHarness::clickVisible(const QString& objectName, int timeoutMs) {
    settle(60);
    QQuickItem* item = nullptr;
    // The condition also stores the item it found for the click below. The timeout covers only
    // this search, not the wait inside click.
    if (!waitUntil([&] { return (item = visibleItem(objectName)) != nullptr; }, timeoutMs)) {
        return false;
    }
    click(item);
    return true;
}

bool ScreenHarness::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0, and the last wait is still followed by a test.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

void ScreenHarness::settle(int ms) {
    QTest::qWait(ms);
}

} // namespace velmora::testing
