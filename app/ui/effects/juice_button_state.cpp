/*
 * Tracks whether a button is enabled and held, and emits activated() only for a press that is
 * released inside while enabled. press(), cancel() and release() change the held state through
 * setPressed(), which signals real changes only.
 */
#include "app/ui/effects/juice_button_state.h"

namespace velmora {

void JuiceButtonState::setColors(const QList<QColor>& colors) {
    if (_colors == colors) {
        return;
    }
    _colors = colors;
    Q_EMIT colorsChanged();
    // The shadow is tinted with the first colour, so it changes with the list.
    Q_EMIT shadowChanged();
}

void JuiceButtonState::setEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (!enabled) {
        // Drops a held press, because release() returns early once disabled and would leave the
        // button held.
        setPressed(false);
    }
    Q_EMIT enabledChanged();
    Q_EMIT shadowChanged();
}

QColor JuiceButtonState::ringStart() const { return _colors.isEmpty() ? QColor(Qt::white) : _colors.first(); }

QColor JuiceButtonState::ringEnd() const { return _colors.size() >= 2 ? _colors.at(1) : ringStart(); }

QColor JuiceButtonState::shadowColor() const {
    QColor c = ringStart();
    c.setAlphaF(_enabled ? 0.35F : 0.12F);
    return c;
}

void JuiceButtonState::press() {
    if (_enabled) {
        setPressed(true);
    }
}

void JuiceButtonState::cancel() { setPressed(false); }

void JuiceButtonState::release(bool inside) {
    if (!_enabled) {
        return;
    }
    const bool wasPressed = _pressed;
    setPressed(false);
    if (wasPressed && inside) {
        Q_EMIT activated();
    }
}

void JuiceButtonState::setPressed(bool pressed) {
    if (_pressed == pressed) {
        return;
    }
    _pressed = pressed;
    Q_EMIT pressedChanged();
}

} // namespace velmora
