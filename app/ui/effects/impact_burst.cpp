/*
 * Turns each change of `trigger` into one run of a 0-to-1 clock and paints the burst for the
 * current progress. setTrigger() reseeds and restarts the clock, the clock feeds setProgress(),
 * and that asks for a repaint. paint() rebuilds the whole frame from seed, size, alignment and
 * progress, so no shapes are kept between frames. Under reduced motion the clock and its signals
 * still run but nothing is drawn.
 */
#include "app/ui/effects/impact_burst.h"

#include "app/ui/effects/aligned_point.h"
#include "app/ui/effects/impact_burst_geometry.h"
#include "app/ui/effects/impact_burst_painter.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velmora {

ImpactBurst::ImpactBurst(QQuickItem* parent) : MotionPaintedItem(parent), _clock(new QVariantAnimation(this)) {
    _clock->setStartValue(0.0);
    _clock->setEndValue(1.0);
    _clock->setDuration(_duration);
    connect(_clock, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    connect(_clock, &QAbstractAnimation::stateChanged, this, [this]() { Q_EMIT runningChanged(); });
}

ImpactBurst::~ImpactBurst() = default;

void ImpactBurst::setTrigger(int trigger) {
    if (_trigger == trigger) {
        return;
    }
    _trigger = trigger;
    Q_EMIT triggerChanged();
    // A value set while QML is still building the element is stored as the starting point and
    // fires nothing.
    if (!isComponentComplete()) {
        return;
    }
    _seed = effects::impactSeed(trigger);
    Q_EMIT seedChanged();
    // start() does nothing on a running animation, so a burst still in flight has to be stopped
    // before it can begin again from 0.
    _clock->stop();
    setProgress(0.0);
    _clock->start();
}

void ImpactBurst::setColor(const QColor& color) {
    if (_color == color) {
        return;
    }
    _color = color;
    Q_EMIT colorChanged();
    update();
}

void ImpactBurst::setAlignment(QPointF alignment) {
    if (_alignment == alignment) {
        return;
    }
    _alignment = alignment;
    Q_EMIT alignmentChanged();
    update();
}

void ImpactBurst::setDuration(int duration) {
    // Zero and negative lengths are ignored, so the clock keeps the last positive one.
    if (_duration == duration || duration <= 0) {
        return;
    }
    _duration = duration;
    // A running burst keeps going on the new length.
    _clock->setDuration(duration);
    Q_EMIT durationChanged();
}

bool ImpactBurst::running() const { return _clock->state() == QAbstractAnimation::Running; }

void ImpactBurst::setProgress(double progress) {
    if (_progress == progress) {
        return;
    }
    _progress = progress;
    Q_EMIT progressChanged();
    if (!reducedMotion()) {
        update();
    }
}

void ImpactBurst::paint(QPainter* painter) {
    if (reducedMotion()) {
        return;
    }
    const auto frame = effects::impactBurstFrame(_seed, size(), effects::alignedPoint(_alignment, size()), _progress);
    effects::paintImpactBurst(*painter, frame, _color);
}

} // namespace velmora
