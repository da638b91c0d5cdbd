/*
 * Feeds each new text to one of two slots and tells the views when they may animate. While QML is
 * still building the element, setText() refills the active slot; after that it fills the idle slot
 * and swaps the roles. _complete starts true and only classBegin() clears it, so a switcher made
 * in C++ counts its very first setText() as a switch.
 */
#include "app/ui/effects/content_switcher.h"

#include "engine/platform_settings.h"

namespace velmora {

ContentSwitcher::ContentSwitcher(QObject* parent) : QObject(parent) {
    _first.show(QString());
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged, this,
            [this]() {
                if (_followsReducedMotion) {
                    Q_EMIT animatedChanged();
                }
            });
}

void ContentSwitcher::setText(const QString& text) {
    if (_text == text) {
        return;
    }
    _text = text;
    if (!_complete) {
        // The first text simply is there.
        (_firstActive ? _first : _second).show(text);
        Q_EMIT textChanged();
        return;
    }
    // Count first, so the views see transitions enabled before the slots move.
    if (++_switches == 1) {
        Q_EMIT animatedChanged();
    }
    // Both references are taken before _firstActive flips, because they are chosen by its old
    // value.
    ContentSlot& outgoing = _firstActive ? _first : _second;
    ContentSlot& incoming = _firstActive ? _second : _first;
    _firstActive = !_firstActive;
    // Deactivating first means the two slots are never active together.
    outgoing.setActive(false);
    incoming.show(text);
    Q_EMIT textChanged();
}

void ContentSwitcher::setFollowsReducedMotion(bool follows) {
    if (_followsReducedMotion == follows) {
        return;
    }
    _followsReducedMotion = follows;
    Q_EMIT animatedChanged();
}

bool ContentSwitcher::animated() const {
    return !(_followsReducedMotion && engine::PlatformSettings::instance().reducedMotion());
}

} // namespace velmora
