/*
 * Maps a key press to a signed scroll distance, negative towards the top, and leaves the scrolling
 * itself to the caller.
 */
#include "app/ui/navigation/key_scroll.h"

#include <QQmlEngine>

#include <algorithm>

namespace velmora {

KeyScroll* KeyScroll::create(QQmlEngine*, QJSEngine*) {
    auto* scroll = new KeyScroll();
    QQmlEngine::setObjectOwnership(scroll, QQmlEngine::CppOwnership);
    return scroll;
}

double KeyScroll::step(int key, int modifiers, double viewHeight) {
    // Alt+Left and friends belong to navigation, not to scrolling.
    if ((modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0) {
        return 0.0;
    }
    // A view 600 high pages by 552. One only 80 high would give 32, so the arrow step of 48 is the
    // minimum.
    const double page = std::max(kArrowStep, viewHeight - kArrowStep);
    switch (key) {
    case Qt::Key_Up:
        return -kArrowStep;
    case Qt::Key_Down:
        return kArrowStep;
    case Qt::Key_PageUp:
        return -page;
    case Qt::Key_PageDown:
        return page;
    default:
        return 0.0;
    }
}

} // namespace velmora
