#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// A rounded rectangle in one colour softened by a Gaussian, blurred once on
// the CPU and kept as a texture. It stands in for a live blur layer, which
// costs every frame (and most of all the first) on a software renderer.
// Only a corner is blurred and kept: the scene graph mirrors it into the
// other corners and stretches its edge, so a card's shadow costs a small
// texture rather than one the card's size.
// The item is larger than the shape by `extent` on every side, where the
// blur fades out; place it with that margin.
class SoftShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    // Blur distance in logical pixels, as a blur layer's radius.
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(double extent READ extent NOTIFY shapeChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& color);
    double radius() const { return _radius; }
    void setRadius(double radius);
    double blur() const { return _blur; }
    void setBlur(double blur);
    double extent() const { return extentFor(_blur); }

    static double sigmaFor(double blur) { return blur / 2.0; }
    static double extentFor(double blur) { return std::ceil(3.0 * sigmaFor(blur)); }
    // The shadow of a `shape` rounded by `radius`, with `extent` of fade on
    // every side, at `pixelRatio`: the whole picture the item shows.
    static QImage render(QSizeF shape, double radius, double blur, const QColor& color,
                         double pixelRatio);

Q_SIGNALS:
    void shapeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void invalidate();

    QColor _color = Qt::black;
    double _radius = 0.0;
    double _blur = 0.0;
    bool _dirty = true;
};

} // namespace velmora
