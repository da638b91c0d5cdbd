#pragma once

#include "engine/method_reply.h"
#include "engine/view_host.h"
#include "support/fake_preferences.h"

#include <QCborValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <memory>

namespace velmora::testing {

// Answers the URL opening channel: records every URL and replies as told.
class FakeUrlLauncher : public QObject {
public:
    enum class Answer { Opened, NotOpened, Error };

    FakeUrlLauncher();
    ~FakeUrlLauncher() override;

    Answer answer = Answer::Opened;
    QStringList openedUrls;
};

// The app's root view (or one page) in a real window of a chosen size, with
// in-memory preferences and URL launcher behind it.
class ScreenHarness {
public:
    ScreenHarness();
    ~ScreenHarness();

    // Loads VelmoraApp.qml into a window of the given logical size.
    void loadApp(int width, int height);
    void resize(int width, int height);
    // Makes the window the active one, which keys need. Only sure on a display
    // of the test's own: on a shared one another test's window can take it.
    void activate();

    QQuickWindow* window() const { return _window.get(); }
    QQuickItem* root() const;

    // Every object below the window's content with this objectName, popups' included.
    QList<QObject*> findAll(const QString& objectName) const;
    QObject* find(const QString& objectName) const;
    QQuickItem* item(const QString& objectName) const;
    // The one item with this name that is shown now, or nullptr.
    QQuickItem* visibleItem(const QString& objectName) const;
    QList<QQuickItem*> visibleItems(const QString& objectName) const;

    // Clicks the centre of an item in window coordinates.
    void click(QQuickItem* item);
    // Lets layouts settle, waits until the named item is visible and clicks it
    // where it is drawn; false when it never shows.
    bool clickVisible(const QString& objectName, int timeoutMs = 10000);
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
    void settle(int ms = 350);

    // The item's rectangle in window coordinates.
    static QRectF windowRect(const QQuickItem* item);
    // Whether an item and all its ancestors are visible and it has an area.
    static bool isShown(const QQuickItem* item);

    FakePreferences preferences;
    FakeUrlLauncher urlLauncher;

private:
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<engine::ViewHost> _host;
};

} // namespace velmora::testing
