#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The hub's tiles and grid. A tile whose game is not part of this build yet
// shows but opens nothing.
class TimeWastersScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
    Q_PROPERTY(QString header READ header CONSTANT)

public:
    explicit TimeWastersScreenState(QObject* parent = nullptr) : QObject(parent) {}

    static QVariantList tiles();
    static QString header();
    // {columns, rowHeight, spacing, margin} for the content area.
    Q_INVOKABLE static QVariantMap grid(double width, double height);
    // Whether the tile has a game page to push.
    Q_INVOKABLE static bool canOpen(int index);
};

} // namespace velmora
