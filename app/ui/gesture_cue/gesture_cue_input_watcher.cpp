/*
 * Listens to a window through an event filter and turns its mouse, wheel, touch and trackpad
 * events into pointer calls on the gesture state. setTarget() chooses the item, and attachWindow()
 * keeps the filter on whichever window currently holds it. Presses, hovers and wheel turns count
 * only when they land on the item, while releases are passed on wherever they happen.
 */
#include "app/ui/gesture_cue/gesture_cue_input_watcher.h"

#include "app/ui/gesture_cue/tactile_gesture_cue_state.h"

#include <QEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QWheelEvent>

namespace velmora {

GestureCueInputWatcher::GestureCueInputWatcher(TactileGestureCueState& state, QObject* parent)
    : QObject(parent), _state(state) {}

GestureCueInputWatcher::~GestureCueInputWatcher() {
    // The QPointer is null if the window was destroyed first, so the filter is removed only from a
    // living window.
    if (_window) {
        _window->removeEventFilter(this);
    }
}

void GestureCueInputWatcher::setTarget(QQuickItem* target) {
    if (_target == target) {
        return;
    }
    // Otherwise the previous item would keep triggering attachWindow() whenever it changed
    // windows.
    QObject::disconnect(_windowConnection);
    _target = target;
    if (_target) {
        _windowConnection =
            connect(_target, &QQuickItem::windowChanged, this, [this] { attachWindow(); });
    }
    // An item already in a window sends no change signal for it, so the filter is attached here
    // directly. With a null target this call detaches it.
    attachWindow();
}

void GestureCueInputWatcher::attachWindow() {
    QQuickWindow* window = _target ? _target->window() : nullptr;
    if (_window == window) {
        return;
    }
    if (_window) {
        _window->removeEventFilter(this);
    }
    _window = window;
    if (_window) {
        _window->installEventFilter(this);
    }
}

bool GestureCueInputWatcher::lands(const QPointF& scenePosition) const {
    // The hit test runs in the item's own coordinates, so its position and transforms are taken
    // into account; a hidden target is never hit.
    return _target && _target->isVisible() &&
           _target->contains(_target->mapFromScene(scenePosition));
}

bool GestureCueInputWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _window || !_target) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (lands(mouse->scenePosition())) {
            _state.pointerDown(kMouseId);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // The mouse is one pointer: it is up once its last button is.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            _state.pointerUp(kMouseId);
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A move with a button held is a drag and is not reported as hover.
        if (mouse->buttons() == Qt::NoButton && lands(mouse->scenePosition())) {
            _state.pointerHover();
        }
        break;
    }
    case QEvent::Wheel: {
        if (lands(static_cast<QWheelEvent*>(event)->scenePosition())) {
            _state.pointerSignal();
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        const bool cancelled = event->type() == QEvent::TouchCancel;
        // One event can carry several fingers in different states, so each point is handled by its
        // own id. A cancel lifts all points it carries, and moved or stationary points report
        // nothing.
        for (const QEventPoint& point : touch->points()) {
            if (cancelled || point.state() == QEventPoint::Released) {
                _state.pointerUp(point.id());
            } else if (point.state() == QEventPoint::Pressed && lands(point.scenePosition())) {
                _state.pointerDown(point.id());
            }
        }
        break;
    }
    case QEvent::NativeGesture: {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // Begin and end bracket the gesture as one pointer held down; the pan, zoom or rotate
        // steps between them are not reported.
        if (gesture->gestureType() == Qt::BeginNativeGesture && lands(gesture->scenePosition())) {
            _state.pointerDown(kTrackpadId);
        } else if (gesture->gestureType() == Qt::EndNativeGesture) {
            _state.pointerUp(kTrackpadId);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace velmora
