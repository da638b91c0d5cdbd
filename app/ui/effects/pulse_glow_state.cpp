/*
 * Drives a breathing glow from one looping animation. The setters store inputs and notify, while
 * synchronise() alone decides whether the animation runs, from `active` and the platform's motion
 * setting. Ticks move the clock, and the getters derive their values from it through frame().
 * Nothing can run before componentComplete() has made the animation.
 */
#include "app/ui/effects/pulse_glow_state.h"

#include "engine/platform_settings.h"

#include <QVariantAnimation>

namespace velmora {

PulseGlowState::PulseGlowState(QObject* parent) : QObject(parent) {
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged, this,
            &PulseGlowState::synchronise);
}

PulseGlowState::~PulseGlowState() = default;

void PulseGlowState::setActive(bool active) {
    if (_active == active) {
        return;
    }
    _active = active;
    Q_EMIT activeChanged();
    synchronise();
}

void PulseGlowState::setColor(const QColor& color) {
    if (_color == color) {
        return;
    }
    _color = color;
    Q_EMIT frameChanged();
}

void PulseGlowState::setMinScale(double scale) {
    if (_minScale == scale) {
        return;
    }
    _minScale = scale;
    Q_EMIT frameChanged();
}

void PulseGlowState::setMaxScale(double scale) {
    if (_maxScale == scale) {
        return;
    }
    _maxScale = scale;
    Q_EMIT frameChanged();
}

void PulseGlowState::setPeriod(int period) {
    // A zero or negative period is ignored and the previous one stays.
    if (_period == period || period <= 0) {
        return;
    }
    _period = period;
    Q_EMIT periodChanged();
}

void PulseGlowState::componentComplete() {
    // One breath in and one out per loop of a 0 -> 2 -> (wrap) clock.
    _animation = new QVariantAnimation(this);
    _animation->setStartValue(0.0);
    _animation->setEndValue(2.0);
    // The period covers one half of the breath, so the default 1150 gives a loop of 2300 ms.
    _animation->setDuration(2 * _period);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double v = value.toDouble();
        // Folds the 0 to 2 ramp into a triangle: 0.4 stays 0.4 and 1.6 becomes 0.4. The value is
        // back at 0 when the loop wraps, so no jump shows.
        _clock = v <= 1.0 ? v : 2.0 - v;
        Q_EMIT frameChanged();
    });
    connect(_animation, &QAbstractAnimation::stateChanged, this, [this]() {
        Q_EMIT runningChanged();
        // frame() depends on running(), so a start or stop changes the visible values even without
        // a tick.
        Q_EMIT frameChanged();
    });
    synchronise();
}

bool PulseGlowState::running() const {
    return _animation != nullptr && _animation->state() == QAbstractAnimation::Running;
}

void PulseGlowState::synchronise() {
    // `active` or the motion setting may change before completion; componentComplete() calls here
    // again to catch up.
    if (_animation == nullptr) {
        return;
    }
    const bool shouldRun = _active && !engine::PlatformSettings::instance().reducedMotion();
    if (shouldRun && !running()) {
        _animation->start();
    } else if (!shouldRun && running()) {
        _animation->stop();
        _animation->setCurrentTime(0);
        _clock = 0.0;
        Q_EMIT frameChanged();
    }
}

effects::PulseGlowFrame PulseGlowState::frame() const {
    if (!running()) {
        // At rest the child has its natural size and no glow, not the minScale that begins a
        // breath.
        return {1.0, 0.0, 0.0, 0.0};
    }
    return effects::pulseGlowFrame(_minScale, _maxScale, _clock);
}

double PulseGlowState::childScale() const { return frame().scale; }

QColor PulseGlowState::glowColor() const {
    QColor c = _color;
    c.setAlphaF(static_cast<float>(frame().glowAlpha));
    return c;
}

double PulseGlowState::glowBlur() const { return frame().blur; }

double PulseGlowState::glowSpread() const { return frame().spread; }

} // namespace velmora
