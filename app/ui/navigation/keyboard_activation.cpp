/*
 * Filters the window's events so that Enter reaches a focused button before the window handles the
 * key. eventFilter finds the focused item, activates decides whether it qualifies, and the
 * button's own toggle and clicked are then invoked by name.
 */
#include "app/ui/navigation/keyboard_activation.h"

#include <QKeyEvent>
#include <QQuickItem>

namespace velmora {

void KeyboardActivation::setWindow(QQuickWindow* window) {
    if (_window == window) {
        return;
    }
    // The QPointer is null if the old window was destroyed, and then there is no filter to remove.
    if (_window) {
        _window->removeEventFilter(this);
    }
    _window = window;
    if (_window) {
        _window->installEventFilter(this);
    }
    Q_EMIT windowChanged();
}

bool KeyboardActivation::activates(const QObject* item, int key, Qt::KeyboardModifiers modifiers) {
    // The keypad modifier is ignored because Enter on the number pad carries it; Shift+Enter and
    // the like do not activate.
    if (item == nullptr || (key != Qt::Key_Return && key != Qt::Key_Enter) ||
        (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    const auto* quickItem = qobject_cast<const QQuickItem*>(item);
    return quickItem != nullptr && quickItem->isVisible() && quickItem->isEnabled() &&
           item->inherits("QQuickAbstractButton");
}

bool KeyboardActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QQuickItem* focused = _window->activeFocusItem();
        // Auto-repeat is skipped so that holding the key down clicks once.
        if (!key->isAutoRepeat() && activates(focused, key->key(), key->modifiers())) {
            // As a click does: checkable buttons toggle first, then clicked fires.
            if (focused->property("checkable").toBool()) {
                QMetaObject::invokeMethod(focused, "toggle");
            }
            QMetaObject::invokeMethod(focused, "clicked");
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
