/*
 * Declares a QML item whose writable inputs are trigger, colour, alignment and duration, while
 * seed, progress and running can only be read from outside. Changing the trigger after creation
 * picks a seed and runs the clock; the clock drives progress, and paint() derives the picture from
 * both.
 */
#pragma once

#include "app/ui/effects/motion_painted_item.h"

#include <QColor>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace velmora {

// A short flash with rings, shards and sparks at `alignment` each time `trigger` changes.
class ImpactBurst : public MotionPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QPointF alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(qint64 seed READ seed NOTIFY seedChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit ImpactBurst(QQuickItem* parent = nullptr);
    ~ImpactBurst() override;

    int trigger() const { return _trigger; }
    void setTrigger(int trigger);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    QPointF alignment() const { return _alignment; }
    void setAlignment(QPointF alignment);
    int duration() const { return _duration; }
    void setDuration(int duration);

    qint64 seed() const { return _seed; }
    double progress() const { return _progress; }
    bool running() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void triggerChanged();
    void colorChanged();
    void alignmentChanged();
    void durationChanged();
    void seedChanged();
    void progressChanged();
    void runningChanged();

private:
    // Fed by the clock and by setTrigger()'s reset to 0; equal values emit nothing.
    void setProgress(double progress);

    int _trigger = 0;
    QColor _color = Qt::white;
    QPointF _alignment{0.0, 0.0};
    int _duration = 520;
    // Stays 0 until the first burst, then follows impactSeed(): trigger 1 gives 7366, trigger 2
    // gives 14715.
    qint64 _seed = 0;
    // Both 0 and 1 give an empty frame, so an idle item shows nothing before or after a burst.
    double _progress = 0.0;
    // Child of this item, which deletes it.
    QVariantAnimation* _clock = nullptr;
};

} // namespace velmora
