#pragma once

#include "app/ui/gesture_cue/gesture_cue_painter.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_mode.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// Paints the ghost finger onto the hint square. The item is larger than the
// square by `margin` on every side so the glow, halo and hand are not cut off;
// it takes no pointer events.
class TactileGestureCueSurface : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        velmora::gesture_cue::TactileGestureCueMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    explicit TactileGestureCueSurface(QQuickItem* parent = nullptr);

    TactileGestureCueMode mode() const { return _mode; }
    void setMode(TactileGestureCueMode mode);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    double progress() const { return _progress; }
    void setProgress(double progress);
    double margin() const { return _margin; }
    void setMargin(double margin);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void modeChanged();
    void colorChanged();
    void progressChanged();
    void marginChanged();

private:
    TactileGestureCueMode _mode = TactileGestureCueMode::UpwardFlick;
    QColor _color = Qt::white;
    double _progress = 0.0;
    double _margin = 0.0;
    gesture_cue::GestureCuePainter _painter;
};

} // namespace velmora
