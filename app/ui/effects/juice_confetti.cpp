/*
 * Plays a confetti burst by running a 0-to-1 clock over a set of pieces made once at its start.
 * setTrigger() calls burst(), which builds the pieces and restarts the clock; the clock feeds
 * setProgress(), and paint() draws the same pieces at the current progress. Origin changes apply
 * at once, while colours and count wait for the next burst.
 */
#include "app/ui/effects/juice_confetti.h"

#include "app/ui/effects/aligned_point.h"
#include "app/ui/effects/confetti_burst.h"
#include "app/ui/effects/confetti_painter.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velmora {

JuiceConfetti::JuiceConfetti(QQuickItem* parent)
    : MotionPaintedItem(parent), _clock(new QVariantAnimation(this)) {
    _clock->setStartValue(0.0);
    _clock->setEndValue(1.0);
    _clock->setDuration(_duration);
    connect(_clock, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    connect(_clock, &QAbstractAnimation::stateChanged, this, [this]() { Q_EMIT runningChanged(); });
}

JuiceConfetti::~JuiceConfetti() = default;

void JuiceConfetti::setTrigger(int trigger) {
    if (_trigger == trigger) {
        return;
    }
    _trigger = trigger;
    Q_EMIT triggerChanged();
    // The value the element is created with is where it starts, not a burst.
    if (isComponentComplete()) {
        burst();
    }
}

void JuiceConfetti::setColors(const QList<QColor>& colors) {
    if (_colors == colors) {
        return;
    }
    // No repaint: paint() passes only the finished pieces, so a burst in flight keeps its colours.
    _colors = colors;
    Q_EMIT colorsChanged();
}

void JuiceConfetti::setOrigin(QPointF origin) {
    if (_origin == origin) {
        return;
    }
    _origin = origin;
    Q_EMIT originChanged();
    update();
}

void JuiceConfetti::setDuration(int duration) {
    if (_duration == duration || duration <= 0) {
        return;
    }
    _duration = duration;
    // Reaches a running burst too, which carries on with the new length.
    _clock->setDuration(duration);
    Q_EMIT durationChanged();
}

void JuiceConfetti::setParticleCount(int count) {
    // Zero is accepted; only negative counts are ignored.
    if (_particleCount == count || count < 0) {
        return;
    }
    _particleCount = count;
    Q_EMIT particleCountChanged();
}

bool JuiceConfetti::running() const { return _clock->state() == QAbstractAnimation::Running; }

void JuiceConfetti::burst() {
    // Replaced before setProgress() emits, so a progressChanged handler reading pieces() sees the
    // new burst.
    _pieces = effects::makeConfettiBurst(_trigger, _colors, _particleCount);
    // start() does nothing on a running clock, so a retrigger has to stop it first.
    _clock->stop();
    setProgress(0.0);
    _clock->start();
}

void JuiceConfetti::setProgress(double progress) {
    if (_progress == progress) {
        return;
    }
    _progress = progress;
    Q_EMIT progressChanged();
    // Progress is the only thing that moves between frames.
    if (!reducedMotion()) {
        update();
    }
}

void JuiceConfetti::paint(QPainter* painter) {
    if (reducedMotion()) {
        return;
    }
    effects::paintConfetti(*painter, size(), _pieces, effects::alignedPoint(_origin, size()), _progress);
}

} // namespace velmora
