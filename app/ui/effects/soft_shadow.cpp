#include "app/ui/effects/soft_shadow.h"

#include "app/ui/effects/gaussian_blur.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace velmora {

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SoftShadow::setColor(const QColor& color) {
    if (_color != color) {
        _color = color;
        invalidate();
    }
}

void SoftShadow::setRadius(double radius) {
    if (_radius != radius) {
        _radius = radius;
        invalidate();
    }
}

void SoftShadow::setBlur(double blur) {
    if (_blur != blur) {
        _blur = std::max(0.0, blur);
        invalidate();
    }
}

void SoftShadow::invalidate() {
    _cache = QImage();
    Q_EMIT shapeChanged();
    update();
}

void SoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        _cache = QImage();
    }
}

QImage SoftShadow::render(QSizeF shape, double radius, double blur, const QColor& color,
                          double pixelRatio) {
    if (shape.isEmpty()) {
        return {};
    }
    const double extent = extentFor(blur);
    const QSize pixels(static_cast<int>(std::ceil((shape.width() + 2 * extent) * pixelRatio)),
                       static_cast<int>(std::ceil((shape.height() + 2 * extent) * pixelRatio)));
    if (pixels.isEmpty()) {
        return {};
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelRatio, pixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(QPointF(extent, extent), shape), radius, radius);
    }
    if (blur > 0.0) {
        effects::gaussianBlur(image, sigmaFor(blur) * pixelRatio);
    }
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

void SoftShadow::paint(QPainter* painter) {
    const double extent = this->extent();
    const QSizeF shape(width() - 2 * extent, height() - 2 * extent);
    if (shape.width() <= 0 || shape.height() <= 0) {
        return;
    }
    if (_cache.isNull()) {
        const double ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
        _cache = render(shape, _radius, _blur, _color, ratio);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), _cache);
}

} // namespace velmora
