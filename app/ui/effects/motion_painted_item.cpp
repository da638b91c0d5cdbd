/*
 * Copies the platform's reduced-motion setting at construction and keeps the copy current through
 * a signal connection.
 */
#include "app/ui/effects/motion_painted_item.h"

#include "engine/platform_settings.h"

namespace velmora {

MotionPaintedItem::MotionPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    auto& settings = engine::PlatformSettings::instance();
    _reducedMotion = settings.reducedMotion();
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAntialiasing(true);
    connect(&settings, &engine::PlatformSettings::reducedMotionChanged, this, [this, &settings]() {
        if (_reducedMotion == settings.reducedMotion()) {
            return;
        }
        // The copy changes before either notification, so handlers and motionPreferenceChanged()
        // overrides read the new value.
        _reducedMotion = settings.reducedMotion();
        Q_EMIT reducedMotionChanged();
        motionPreferenceChanged();
    });
}

} // namespace velmora
