#pragma once

#include "app/ui/navigation/page_route.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQmlEngine;
class QJSEngine;

namespace velmora {



// The one way screens move between pages and put transient things above
// them. The root view hands over its NavigationHost; the host owns the page
// stack and the snack-bar layer, which lies above sheets and dialogs.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(QQuickItem* host READ host NOTIFY hostChanged)

public:
    static constexpr int kDefaultSnackBarMs = 4000;

    static Navigator& instance();
    static Navigator* create(QQmlEngine*, QJSEngine*);

    QQuickItem* host() const { return _host; }
    Q_INVOKABLE void attachHost(QQuickItem* host);
    Q_INVOKABLE void detachHost(QQuickItem* host);

    int depth() const;

    // Pushes a full-screen page (a Component or the URL of a QML file) with
    // initial properties. Returns the page's route, or nullptr without a host
    // or when the page could not be made.
    Q_INVOKABLE velmora::PageRoute* push(const QVariant& page,
                                         const QVariantMap& properties = {});
    // Pops the top page (never the first), handing `result` to its route.
    Q_INVOKABLE bool pop(const QVariant& result = {});

    // Shows a snack bar above every page, sheet and dialog; a newer one
    // replaces the one showing.
    Q_INVOKABLE void showSnackBar(const QString& text, int durationMs = kDefaultSnackBarMs);
    Q_INVOKABLE void hideSnackBar();

Q_SIGNALS:
    void depthChanged();
    void hostChanged();
    // Every snack bar asked for, shown or not; tests listen here.
    void snackBarRequested(const QString& text);

private:
    explicit Navigator(QObject* parent = nullptr);
    void dropFinishedRoutes();

    QPointer<QQuickItem> _host;
    std::vector<QPointer<PageRoute>> _routes;
};

} // namespace velmora
