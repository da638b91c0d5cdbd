#pragma once

#include "engine/export.h"
#include "engine/plugin_registry.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <memory>

#include <QQuickItem>
#include <QQuickWindow>

class QQmlComponent;
class QQmlEngine;

namespace velmora::engine {

// The engine's view: the QML engine, the root item and the window that shows
// it. It is also the plugin registry the shell registers its plugins with.
class VELMORA_ENGINE_EXPORT ViewHost : public QObject {
    Q_OBJECT

public:
    explicit ViewHost(QObject* parent = nullptr);
    ~ViewHost() override;

    // Puts the view into `window` without changing the window's geometry.
    void install(QQuickWindow* window);
    QQuickWindow* window() const { return _window; }

    QQmlEngine& qmlEngine() const { return *_engine; }
    PluginRegistry& registry() { return _registry; }

    // Starts compiling a QML file and the types it uses on the QML engine's
    // loader thread, so that a later setRoot() of it finds them ready.
    void preloadRoot(const QUrl& url);
    // Creates the root item from a QML file and lets it fill the window.
    // Returns false, with the QML errors on the console, when it cannot.
    bool setRoot(const QUrl& url);
    QQuickItem* rootItem() const { return _root; }
    // Ends the view once the program is quitting: the root item goes (pages
    // close and stop their work), then the event loop turns until every
    // channel call sent has its reply, for at most `budget`, so a history
    // write or a sound's answer still in flight is not cut off.
    void shutDown(std::chrono::milliseconds budget);

Q_SIGNALS:
    void rootChanged();

private:
    void updateRootSize();
    void updatePixelRatio();

    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQmlComponent> _preloaded;
    PluginRegistry _registry;
    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _root;
};

} // namespace velmora::engine
