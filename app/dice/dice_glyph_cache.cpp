/*
 * Rasterises text into images and keeps them under quantised keys, so near-equal sizes and
 * opacities share one image. A miss evicts if the cache is full, records the key in _order and
 * stores the new image in _entries. Both containers must hold the same keys, because eviction
 * takes its victim from the front of _order. There is no locking.
 */
#include "app/dice/dice_glyph_cache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr qreal kPixelRatio = 2.0;

} // namespace

DiceGlyphCache::Key DiceGlyphCache::keyFor(const QString& text, double size, quint32 argb) {
    // Halving, rounding and doubling gives an even size: 17.3 becomes 8.65, then 9, then 18.
    const int pixelSize = std::max(2, 2 * int(std::lround(size / 2.0)));
    const double opacity = std::clamp(double(qAlpha(argb)) / 255.0, 0.0, 1.0);
    // Alpha 128 is 0.502, times 15 is 7.53, rounded to 8, times 17 is 136. Level 15 maps back to
    // exactly 255.
    const quint32 alpha = quint32(std::lround(opacity * 15.0)) * 17u;
    return {text, pixelSize, (argb & 0x00FFFFFFu) | (alpha << 24)};
}

DiceGlyphCache& DiceGlyphCache::shared() {
    static DiceGlyphCache cache;
    return cache;
}

// The returned reference points into the hash, so a later miss can invalidate it.
const QImage& DiceGlyphCache::glyph(const Key& key) {
    const auto found = _entries.constFind(key);
    if (found != _entries.constEnd()) {
        return *found;
    }
    if (size() >= kCapacity) {
        _entries.remove(_order.front());
        _order.pop_front();
    }
    _order.push_back(key);
    ++_layouts;
    return *_entries.insert(key, layOut(key));
}

QImage DiceGlyphCache::layOut(const Key& key) {
    QFont font;
    font.setPixelSize(key.pixelSize);
    font.setWeight(QFont::Black);
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.boundingRect(key.text);
    // Room around the text so no stroke is cut at the image's edge.
    const double margin = 2.0 + key.pixelSize * 0.1;
    const QSizeF logical(std::max(bounds.width(), metrics.horizontalAdvance(key.text)) + 2 * margin,
                         metrics.height() + 2 * margin);
    QImage image((logical * kPixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that drawing below uses logical units on the doubled pixel
    // buffer.
    image.setDevicePixelRatio(kPixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(key.argb));
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(QRectF(QPointF(0, 0), logical), Qt::AlignCenter, key.text);
    painter.end();
    return image;
}

size_t qHash(const DiceGlyphCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.pixelSize, key.argb);
}

} // namespace velmora
