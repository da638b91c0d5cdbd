/*
 * Declares a QML overlay item that turns a few settable inputs and a running clock into frames.
 * The inputs are stored as given, while running, elapsed and streamCount are worked out at each
 * read and so have no setter. A stored key of the last paint decides whether a change needs a new
 * one.
 */
#pragma once

#include "app/widgets/effects/motion_painted_item.h"
#include "app/widgets/effects/vortex_geometry.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class FrameTicker;
class VortexVignetteLayer;

// Glowing glyph streams spiralling into the centre, strength by `intensity`.
class MatrixVortex : public MotionPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)
    Q_PROPERTY(double direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qint64 seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(int streamCount READ streamCount NOTIFY intensityChanged)

public:
    explicit MatrixVortex(QQuickItem* parent = nullptr);
    ~MatrixVortex() override;

    double intensity() const { return _intensity; }
    void setIntensity(double intensity);
    double direction() const { return _direction; }
    void setDirection(double direction);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    qint64 seed() const { return _seed; }
    void setSeed(qint64 seed);

    bool running() const;
    // tau: seconds since the clock last started.
    double elapsed() const;
    // Streams painted now; 0 while nothing is drawn.
    int streamCount() const;
    // The frame a paint would draw now, empty when nothing is drawn.
    std::optional<effects::VortexFrame> currentFrame() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void intensityChanged();
    void directionChanged();
    void colorChanged();
    void seedChanged();
    void runningChanged();
    void elapsedChanged();

protected:
    void componentComplete() override;
    void motionPreferenceChanged() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Everything the picture depends on, in a form that is cheap to compare. Since tau is part of
    // it, an advancing clock gives a new key while a frame is drawn.
    struct PaintKey {
        double tau;
        double strength;
        double spin;
        QRgb color;
        qint64 seed;
        QSizeF size;
        // The defaulted comparison covers each member, so a new input to the painting must be
        // added to this struct or changing it alone will not trigger a repaint.
        bool operator==(const PaintKey&) const = default;
    };

    void syncTicker();
    void requestPaint();
    PaintKey paintKey() const;

    // Kept as set; currentFrame derives the strength from it, as it derives the spin from the
    // direction.
    double _intensity = 0.0;
    double _direction = 0.0;
    QColor _color = Qt::green;
    qint64 _seed = 0;
    // The ticker and the vignette are created in the constructor with this item as parent, and the
    // destructor does not delete them itself.
    FrameTicker* _ticker = nullptr;
    VortexVignetteLayer* _vignette = nullptr;
    // Empty before the first paint and after a change of motion preference, which forces the next
    // request to update both layers.
    std::optional<PaintKey> _painted;
};

} // namespace velmora
