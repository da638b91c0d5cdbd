/*
 * Fronts the QML page stack: every stack operation is a call by name on the attached host, while
 * _routes tracks the PageRoute of each pushed page so that pop can give it a result. Without a
 * host, push and pop do nothing and depth is 0.
 */
#include "app/ui/navigation/navigator.h"

#include "app/ui/navigation/page_route.h"

#include <QDebug>
#include <QQmlEngine>

#include <algorithm>

namespace velmora {

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator& Navigator::instance() {
    static Navigator* navigator = new Navigator();
    return *navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    Navigator* navigator = &instance();
    // The engine must not delete the object, since C++ callers share it through instance.
    QQmlEngine::setObjectOwnership(navigator, QQmlEngine::CppOwnership);
    return navigator;
}

void Navigator::attachHost(QQuickItem* host) {
    if (_host == host) {
        return;
    }
    // Finishes the old stack's routes before the list is dropped, as clearing it releases only the
    // QPointers and not the route objects.
    for (const auto& route : _routes) {
        if (route) {
            route->finish();
        }
    }
    _routes.clear();
    _host = host;
    Q_EMIT hostChanged();
    Q_EMIT depthChanged();
}

void Navigator::detachHost(QQuickItem* host) {
    // A host that has already been replaced does not detach its successor.
    if (_host == host) {
        attachHost(nullptr);
    }
}

int Navigator::depth() const {
    if (!_host) {
        return 0;
    }
    // Stays an invalid QVariant if the call fails, which converts to 0.
    QVariant depth;
    QMetaObject::invokeMethod(_host, "stackDepth", Q_RETURN_ARG(QVariant, depth));
    return depth.toInt();
}

PageRoute* Navigator::push(const QVariant& page, const QVariantMap& properties) {
    if (!_host) {
        qWarning().noquote() << "[Navigation] No page stack to push onto";
        return nullptr;
    }
    QVariant pushed;
    QMetaObject::invokeMethod(_host, "pushPage", Q_RETURN_ARG(QVariant, pushed),
                              Q_ARG(QVariant, page), Q_ARG(QVariant, QVariant(properties)));
    auto* item = pushed.value<QObject*>();
    if (item == nullptr) {
        qWarning().noquote() << "[Navigation] The page could not be created";
        return nullptr;
    }
    dropFinishedRoutes();
    auto* route = new PageRoute(item, this);
    connect(route, &PageRoute::completed, this, [this, route] {
        // Deleted later because the route is still emitting completed at this point. Its QPointer
        // in _routes then becomes null and is swept out by dropFinishedRoutes.
        route->deleteLater();
        Q_EMIT depthChanged();
    });
    _routes.emplace_back(route);
    Q_EMIT depthChanged();
    return route;
}

bool Navigator::pop(const QVariant& result) {
    // The bottom page is not popped: at depth 1 this returns false and the caller can handle the
    // request otherwise.
    if (!_host || depth() <= 1) {
        return false;
    }
    dropFinishedRoutes();
    QVariant top;
    QMetaObject::invokeMethod(_host, "topPage", Q_RETURN_ARG(QVariant, top));
    auto* page = top.value<QObject*>();
    const auto it = std::find_if(_routes.begin(), _routes.end(),
                                 [page](const QPointer<PageRoute>& r) { return r && r->page() == page; });
    // The result must be stored before popPage, so that it is in place when the page leaves. A
    // page without a route, such as one not opened through push, is popped and its result dropped.
    if (it != _routes.end()) {
        (*it)->setPendingResult(result);
    }
    QMetaObject::invokeMethod(_host, "popPage");
    Q_EMIT depthChanged();
    return true;
}

void Navigator::showSnackBar(const QString& text, int durationMs) {
    // Emitted even without a host, so listeners still learn of the message.
    Q_EMIT snackBarRequested(text);
    if (!_host) {
        qInfo().noquote() << "[Navigation] Snack bar without a view:" << text;
        return;
    }
    QMetaObject::invokeMethod(_host, "showSnackBar", Q_ARG(QVariant, QVariant(text)),
                              Q_ARG(QVariant, QVariant(durationMs)));
}

void Navigator::hideSnackBar() {
    if (_host) {
        QMetaObject::invokeMethod(_host, "hideSnackBar");
    }
}

void Navigator::dropFinishedRoutes() {
    std::erase_if(_routes, [](const QPointer<PageRoute>& route) { return !route || route->isFinished(); });
}

} // namespace velmora
