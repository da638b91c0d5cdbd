#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// A painted overlay that follows the platform's reduced-motion request: it
// ignores the pointer, and under reduced motion subclasses paint nothing.
class MotionPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)

public:
    explicit MotionPaintedItem(QQuickItem* parent = nullptr);

    bool reducedMotion() const { return _reducedMotion; }

Q_SIGNALS:
    void reducedMotionChanged();

protected:
    virtual void motionPreferenceChanged() { update(); }

private:
    bool _reducedMotion = false;
};

} // namespace velmora
