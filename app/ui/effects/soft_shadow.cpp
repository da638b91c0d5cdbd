#include "app/ui/effects/soft_shadow.h"

#include "app/ui/effects/gaussian_blur.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace velmora {

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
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
    _dirty = true;
    Q_EMIT shapeChanged();
    update();
}

void SoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        _dirty = true;
        update();
    }
}

namespace {

struct CornerKey {
    int corner;
    double inset;
    double radius;
    double sigma;
    bool operator==(const CornerKey&) const = default;
};

// The blurred top-left quarter of a white shape, with its middle row and
// column. The home cards share one shape and differ only in colour, so the
// blur is made once per shape and tinted per card (the blur is linear).
QImage blurredCorner(const CornerKey& key) {
    static QMutex lock;
    static std::vector<std::pair<CornerKey, QImage>> cache;
    const QMutexLocker locked(&lock);
    for (const auto& [known, image] : cache) {
        if (known == key) {
            return image;
        }
    }
    const int tileSide = 2 * key.corner + 1;
    QImage tile(tileSide, tileSide, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The tile's shape reaches past its middle, so the middle row and
        // column are the blurred straight edge.
        painter.drawRoundedRect(QRectF(key.inset, key.inset, tileSide - key.inset + key.corner,
                                       tileSide - key.inset + key.corner),
                                key.radius, key.radius);
    }
    if (key.sigma > 0.0) {
        effects::gaussianBlur(tile, key.sigma);
    }
    QImage quarter = tile.copy(0, 0, key.corner + 1, key.corner + 1);
    // A window holds a handful of shapes; a few more cost nothing.
    if (cache.size() >= 16) {
        cache.erase(cache.begin());
    }
    cache.emplace_back(key, quarter);
    return quarter;
}

QImage tintedCorner(int corner, double inset, double radius, double sigma, const QColor& color) {
    QImage quarter = blurredCorner({corner, inset, radius, sigma});
    QPainter painter(&quarter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(quarter.rect(), color);
    return quarter;
}

// How a shadow is cut: its size in pixels, and its corner's side, or 0 when
// the shape is too small to slice and is blurred whole.
struct Slicing {
    QSize pixels;
    double radius = 0.0;
    int corner = 0;
};

Slicing sliceFor(QSizeF shape, double radius, double blur, double pixelRatio) {
    const double extent = SoftShadow::extentFor(blur);
    Slicing slicing;
    slicing.pixels = QSize(static_cast<int>(std::ceil((shape.width() + 2 * extent) * pixelRatio)),
                           static_cast<int>(std::ceil((shape.height() + 2 * extent) * pixelRatio)));
    slicing.radius = std::min({radius, shape.width() / 2, shape.height() / 2});
    // Only the corners differ along an edge, so a small tile is blurred and
    // its middle row and column stretched: a blur of the whole card would
    // cost the UI thread far more than it saves the renderer.
    const int corner = static_cast<int>(std::ceil((slicing.radius + 2 * extent) * pixelRatio));
    if (2 * corner + 1 <= std::min(slicing.pixels.width(), slicing.pixels.height())) {
        slicing.corner = corner;
    }
    return slicing;
}

QImage cornerOf(const Slicing& slicing, double blur, const QColor& color, double pixelRatio) {
    return tintedCorner(slicing.corner, SoftShadow::extentFor(blur) * pixelRatio,
                        slicing.radius * pixelRatio, SoftShadow::sigmaFor(blur) * pixelRatio, color);
}

// The middle of the shape: the colour of the corner tile's innermost pixel,
// unpremultiplied (a translucent tint would otherwise fill the middle darker
// than its edges, a faint rectangle behind translucent cards).
QColor middleColour(const QImage& quarter, int corner) {
    return quarter.pixelColor(corner, corner);
}

} // namespace

QImage SoftShadow::render(QSizeF shape, double radius, double blur, const QColor& color,
                          double pixelRatio) {
    if (shape.isEmpty()) {
        return {};
    }
    const double extent = extentFor(blur);
    const Slicing slicing = sliceFor(shape, radius, blur, pixelRatio);
    const QSize pixels = slicing.pixels;
    radius = slicing.radius;
    const int corner = slicing.corner;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (corner == 0) {
        // Too small to slice: blur it whole.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelRatio, pixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(QPointF(extent, extent), shape), radius, radius);
        painter.end();
        effects::gaussianBlur(image, sigmaFor(blur) * pixelRatio);
        image.setDevicePixelRatio(pixelRatio);
        return image;
    }
    const QImage quarter = cornerOf(slicing, blur, color, pixelRatio);
    const int w = pixels.width();
    const int h = pixels.height();
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage flippedX = quarter.mirrored(true, false);
    const QImage flippedY = quarter.mirrored(false, true);
    const QImage flippedXY = quarter.mirrored(true, true);
    painter.drawImage(0, 0, quarter, 0, 0, corner, corner);
    painter.drawImage(w - corner, 0, flippedX, 1, 0, corner, corner);
    painter.drawImage(0, h - corner, flippedY, 0, 1, corner, corner);
    painter.drawImage(w - corner, h - corner, flippedXY, 1, 1, corner, corner);
    // Edges: the tile's middle column and row, stretched.
    const QImage column = quarter.copy(corner, 0, 1, corner);
    const QImage row = quarter.copy(0, corner, corner, 1);
    painter.drawImage(QRect(corner, 0, w - 2 * corner, corner), column);
    painter.drawImage(QRect(corner, h - corner, w - 2 * corner, corner), column.mirrored(false, true));
    painter.drawImage(QRect(0, corner, corner, h - 2 * corner), row);
    painter.drawImage(QRect(w - corner, corner, corner, h - 2 * corner), row.mirrored(true, false));
    painter.fillRect(QRect(corner, corner, w - 2 * corner, h - 2 * corner), middleColour(quarter, corner));
    painter.end();
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const double extent = this->extent();
    const QSizeF shape(width() - 2 * extent, height() - 2 * extent);
    if (shape.width() <= 0 || shape.height() <= 0 || window() == nullptr) {
        delete old;
        return nullptr;
    }
    if (old != nullptr && !_dirty) {
        return old;
    }
    delete old;
    _dirty = false;
    const double ratio = window()->effectiveDevicePixelRatio();
    auto* root = new QSGNode;
    const Slicing slicing = sliceFor(shape, _radius, _blur, ratio);
    const auto addImage = [&](QSGTexture* texture, bool owns, const QRectF& rect, const QRectF& source,
                              QSGImageNode::TextureCoordinatesTransformMode mirror) {
        QSGImageNode* node = window()->createImageNode();
        node->setTexture(texture);
        node->setOwnsTexture(owns);
        node->setFiltering(QSGTexture::Linear);
        node->setRect(rect);
        node->setSourceRect(source);
        node->setTextureCoordinatesTransform(mirror);
        root->appendChildNode(node);
    };
    if (slicing.corner == 0) {
        QSGTexture* whole = window()->createTextureFromImage(render(shape, _radius, _blur, _color, ratio));
        addImage(whole, true, boundingRect(), QRectF(QPointF(0, 0), whole->textureSize()),
                 QSGImageNode::NoTransform);
        return root;
    }
    const QImage quarter = cornerOf(slicing, _blur, _color, ratio);
    QSGTexture* texture = window()->createTextureFromImage(quarter);
    const int c = slicing.corner;
    // The pieces in logical pixels; the corner tile is drawn one to one.
    const double side = c / ratio;
    const double w = slicing.pixels.width() / ratio;
    const double h = slicing.pixels.height() / ratio;
    const QRectF cornerSource(0, 0, c, c);
    const QRectF column(c, 0, 1, c);
    const QRectF row(0, c, c, 1);
    using Mirror = QSGImageNode::TextureCoordinatesTransformFlag;
    addImage(texture, true, QRectF(0, 0, side, side), cornerSource, Mirror::NoTransform);
    addImage(texture, false, QRectF(w - side, 0, side, side), cornerSource, Mirror::MirrorHorizontally);
    addImage(texture, false, QRectF(0, h - side, side, side), cornerSource, Mirror::MirrorVertically);
    addImage(texture, false, QRectF(w - side, h - side, side, side), cornerSource,
             QSGImageNode::TextureCoordinatesTransformMode(Mirror::MirrorHorizontally | Mirror::MirrorVertically));
    addImage(texture, false, QRectF(side, 0, w - 2 * side, side), column, Mirror::NoTransform);
    addImage(texture, false, QRectF(side, h - side, w - 2 * side, side), column, Mirror::MirrorVertically);
    addImage(texture, false, QRectF(0, side, side, h - 2 * side), row, Mirror::NoTransform);
    addImage(texture, false, QRectF(w - side, side, side, h - 2 * side), row, Mirror::MirrorHorizontally);
    QSGRectangleNode* middle = window()->createRectangleNode();
    middle->setRect(QRectF(side, side, w - 2 * side, h - 2 * side));
    middle->setColor(middleColour(quarter, c));
    root->appendChildNode(middle);
    return root;
}

} // namespace velmora
