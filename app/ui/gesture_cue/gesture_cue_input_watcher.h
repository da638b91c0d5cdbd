#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QPointF;
class QQuickItem;
class QQuickWindow;

namespace velmora {

class TactileGestureCueState;

// Sees the pointer traffic of the target's window before the window delivers
// it and reports what lands on the target. It never accepts or filters out an
// event, so the stage under the hint gets every press, drag and release.
class GestureCueInputWatcher : public QObject {
    Q_OBJECT

public:
    // Touch point ids are the platform's (0 and up); these two stand for the mouse and a trackpad
    // gesture.
    static constexpr qint64 kMouseId = -1;
    static constexpr qint64 kTrackpadId = -2;

    explicit GestureCueInputWatcher(TactileGestureCueState& state, QObject* parent = nullptr);
    ~GestureCueInputWatcher() override;

    QQuickItem* target() const { return _target; }
    void setTarget(QQuickItem* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachWindow();
    bool lands(const QPointF& scenePosition) const;

    TactileGestureCueState& _state;
    QPointer<QQuickItem> _target;
    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _windowConnection;
};

} // namespace velmora
