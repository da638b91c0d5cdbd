/*
 * Exposes a breathing effect to QML as a set of inputs and derived visual values. Each derived
 * value is recomputed on read from the clock and the scale limits, so nothing cached can go stale.
 * In return, whatever alters the clock, colour or limits must emit frameChanged, which is the
 * shared notifier for those properties.
 */
#pragma once

#include "app/ui/effects/pulse_glow_frame.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace velmora {

// The breathing glow's clock and the values PulseGlow.qml draws from it. The
// clock is made when the element is complete, with the period it has then, and
// runs back and forth while `active` and motion is allowed.
class PulseGlowState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY frameChanged)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale NOTIFY frameChanged)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale NOTIFY frameChanged)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double clock READ clock NOTIFY frameChanged)
    Q_PROPERTY(double childScale READ childScale NOTIFY frameChanged)
    Q_PROPERTY(QColor glowColor READ glowColor NOTIFY frameChanged)
    Q_PROPERTY(double glowBlur READ glowBlur NOTIFY frameChanged)
    Q_PROPERTY(double glowSpread READ glowSpread NOTIFY frameChanged)

public:
    explicit PulseGlowState(QObject* parent = nullptr);
    ~PulseGlowState() override;

    bool active() const { return _active; }
    void setActive(bool active);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    double minScale() const { return _minScale; }
    void setMinScale(double scale);
    double maxScale() const { return _maxScale; }
    void setMaxScale(double scale);
    int period() const { return _period; }
    void setPeriod(int period);

    bool running() const;
    // The clock's raw value, 0 .. 1 and back.
    double clock() const { return _clock; }
    double childScale() const;
    QColor glowColor() const;
    double glowBlur() const;
    double glowSpread() const;

    void classBegin() override {}
    // Creates the animation and starts it if the properties set so far allow it; `period` is read
    // here.
    void componentComplete() override;

Q_SIGNALS:
    void activeChanged();
    void periodChanged();
    void runningChanged();
    void frameChanged();

private:
    // Brings the animation in line with `active` and the motion setting; calling it again without
    // a change does nothing.
    void synchronise();
    effects::PulseGlowFrame frame() const;

    bool _active = false;
    QColor _color = Qt::white;
    double _minScale = 0.97;
    double _maxScale = 1.05;
    int _period = 1150;
    // Already folded to 0 .. 1 but not yet eased; returns to 0 when the animation is stopped.
    double _clock = 0.0;
    // Null until componentComplete(); afterwards owned by this object as its QObject parent.
    QVariantAnimation* _animation = nullptr;
};

} // namespace velmora
