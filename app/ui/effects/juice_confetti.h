/*
 * Declares a QML item that shows confetti driven by its trigger. The inputs are plain properties,
 * whereas progress and running only report the clock. The pieces are exposed to C++ but not to
 * QML, and live from one burst until the next replaces them.
 */
#pragma once

#include "app/ui/effects/confetti_particle.h"
#include "app/ui/effects/motion_painted_item.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QVariantAnimation;

namespace velmora {

// A burst of confetti each time `trigger` changes (not for the first value shown).
class JuiceConfetti : public MotionPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QPointF origin READ origin WRITE setOrigin NOTIFY originChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(int particleCount READ particleCount WRITE setParticleCount NOTIFY particleCountChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit JuiceConfetti(QQuickItem* parent = nullptr);
    ~JuiceConfetti() override;

    int trigger() const { return _trigger; }
    void setTrigger(int trigger);
    QList<QColor> colors() const { return _colors; }
    void setColors(const QList<QColor>& colors);
    QPointF origin() const { return _origin; }
    void setOrigin(QPointF origin);
    int duration() const { return _duration; }
    void setDuration(int duration);
    int particleCount() const { return _particleCount; }
    void setParticleCount(int count);

    double progress() const { return _progress; }
    bool running() const;
    // A reference into the item: the next burst replaces the contents, so copy what must outlive
    // it.
    const std::vector<effects::ConfettiParticle>& pieces() const { return _pieces; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void triggerChanged();
    void colorsChanged();
    void originChanged();
    void durationChanged();
    void particleCountChanged();
    void progressChanged();
    void runningChanged();

private:
    // Called only by setTrigger(), after the element is complete; reads the trigger, colours and
    // count as they are then.
    void burst();
    void setProgress(double progress);

    int _trigger = 0;
    QList<QColor> _colors;
    QPointF _origin{0.0, -1.0};
    // Milliseconds, and kept above 0 by the setter.
    int _duration = 1900;
    int _particleCount = 80;
    double _progress = 0.0;
    // Empty until the first burst and not cleared when one ends.
    std::vector<effects::ConfettiParticle> _pieces;
    // Deleted with this item as its QObject child.
    QVariantAnimation* _clock = nullptr;
};

} // namespace velmora
