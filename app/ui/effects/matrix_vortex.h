#pragma once

#include "app/ui/effects/vortex_geometry.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class FrameTicker;

// Glowing glyph streams spiralling into the centre, strength by `intensity`.
// Drawn as scene-graph geometry from a glyph atlas (see VortexNode), so the
// renderer fills the pixels; on the software backend it paints an image.
// It ignores the pointer and draws nothing under reduced motion.
class MatrixVortex : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)
    Q_PROPERTY(double direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // An int: QML cannot assign a literal to a 64-bit property.
    Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(int streamCount READ streamCount NOTIFY intensityChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)

public:
    explicit MatrixVortex(QQuickItem* parent = nullptr);
    ~MatrixVortex() override;

    double intensity() const { return _intensity; }
    void setIntensity(double intensity);
    double direction() const { return _direction; }
    void setDirection(double direction);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    int seed() const { return _seed; }
    void setSeed(int seed);
    bool reducedMotion() const { return _reducedMotion; }

    bool running() const;
    // tau: seconds since the clock last started.
    double elapsed() const;
    // Streams drawn now; 0 while nothing is drawn.
    int streamCount() const;
    // The frame the next render draws, empty when nothing is drawn.
    std::optional<effects::VortexFrame> currentFrame() const;

    // Draws at a fixed tau instead of the clock's while set (tests, benchmarks);
    // the clock itself keeps running as before.
    void setFixedTime(std::optional<double> tau);

Q_SIGNALS:
    void intensityChanged();
    void directionChanged();
    void colorChanged();
    void seedChanged();
    void runningChanged();
    void elapsedChanged();
    void reducedMotionChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    struct FrameKey {
        double tau;
        double strength;
        double spin;
        QRgb color;
        qint64 seed;
        QSizeF size;
        bool operator==(const FrameKey&) const = default;
    };

    void syncTicker();
    void requestFrame();
    FrameKey frameKey() const;
    QSGNode* updateSoftwareNode(QSGNode* old, const effects::VortexFrame& frame);

    double _intensity = 0.0;
    double _direction = 0.0;
    QColor _color = Qt::green;
    int _seed = 0;
    bool _reducedMotion = false;
    std::optional<double> _fixedTime;
    FrameTicker* _ticker = nullptr;
    // Written while the scene graph syncs, when the GUI thread waits.
    std::optional<FrameKey> _drawn;
    bool _forceFrame = true;
};

} // namespace velmora
