#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace velmora {

// How far a key scrolls a list: the arrows by one step, Page Up and Page Down
// by a view less one step (so a line stays in sight). 0 for other keys.
class KeyScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kArrowStep = 48.0;

    explicit KeyScroll(QObject* parent = nullptr) : QObject(parent) {}
    static KeyScroll* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static double step(int key, int modifiers, double viewHeight);
};

} // namespace velmora
