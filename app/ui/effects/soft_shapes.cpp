/*
 * Draws blurred discs and rings with QPainter by two different routes. A disc is rendered and
 * blurred once into a sprite, held in a process-wide cache behind a mutex, then drawn at the
 * wanted place and opacity. A ring is not cached: the falloff across its stroke is computed and
 * sampled into the stops of a radial gradient.
 */
#include "app/ui/effects/soft_shapes.h"

#include "app/ui/effects/effect_curves.h"
#include "app/ui/effects/gaussian_blur.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace velmora::effects {
namespace {

// Integer fields make nearly equal sizes compare equal. Opacity is not part of the key, so a
// fading disc keeps using one sprite.
struct SpriteKey {
    int quarterRadius;
    int sigma16;
    QRgb color;
    int ratio100;
    bool operator==(const SpriteKey&) const = default;
};

size_t qHash(const SpriteKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.quarterRadius, key.sigma16, key.color, key.ratio100);
}

struct SpriteCache {
    QMutex mutex;
    QHash<SpriteKey, QImage> sprites;
};

SpriteCache& spriteCache() {
    static SpriteCache cache;
    return cache;
}

constexpr qsizetype kMaxSprites = 1024;

} // namespace

QImage softDiscSprite(double radius, double sigma, QRgb color, double pixelRatio) {
    // Rounds to quarter pixels, at least one: a radius of 10.1 gives 40, drawn below as 10.0.
    const int quarterRadius = std::max(1, static_cast<int>(std::lround(radius * 4.0)));
    const SpriteKey key{quarterRadius, static_cast<int>(std::lround(sigma * 16.0)), color | 0xFF000000U,
                        static_cast<int>(std::lround(pixelRatio * 100.0))};
    SpriteCache& cache = spriteCache();
    // Held through the rendering as well, so two threads cannot build the same sprite at once.
    QMutexLocker lock(&cache.mutex);
    if (auto it = cache.sprites.constFind(key); it != cache.sprites.constEnd()) {
        return *it;
    }
    const double r = quarterRadius / 4.0;
    // Past 2.5 sigma the Gaussian is below 5 % of its peak: not worth the fill.
    const double extent = r + 2.5 * sigma + 1.0;
    // With r 10, sigma 4 and ratio 2 the extent is 10 + 10 + 1 = 21, giving 84 pixels a side.
    const int pixels = static_cast<int>(std::ceil(2.0 * extent * pixelRatio));
    QImage sprite(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(color));
        const double c = pixels / 2.0;
        p.drawEllipse(QPointF(c, c), r * pixelRatio, r * pixelRatio);
    }
    gaussianBlur(sprite, sigma * pixelRatio);
    // Set after painting, because the ellipse above is already in device pixels and a painter
    // would scale it again.
    sprite.setDevicePixelRatio(pixelRatio);
    // A full cache is emptied whole; images handed out earlier stay valid, since QImage shares its
    // data by reference count.
    if (cache.sprites.size() >= kMaxSprites) {
        cache.sprites.clear();
    }
    cache.sprites.insert(key, sprite);
    return sprite;
}

void paintSoftDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color,
                   double opacity) {
    if (radius <= 0.0 || opacity <= 0.0) {
        return;
    }
    const QImage sprite = softDiscSprite(radius, sigma, color.rgb(), painter.device()->devicePixelRatioF());
    const QSizeF logical = sprite.deviceIndependentSize();
    const double previous = painter.opacity();
    // Multiplies with the caller's opacity, which is put back after the draw.
    painter.setOpacity(previous * opacity);
    painter.drawImage(QRectF(centre - QPointF(logical.width() / 2.0, logical.height() / 2.0), logical), sprite);
    painter.setOpacity(previous);
}

double blurredStrokeProfile(double x, double width, double sigma) {
    // Without blur the stroke has hard edges, and the division by sigma below is avoided.
    if (!(sigma > 0.0)) {
        return std::abs(x) <= width / 2.0 ? 1.0 : 0.0;
    }
    return normalCdf((x + width / 2.0) / sigma) - normalCdf((x - width / 2.0) / sigma);
}

void paintSoftRing(QPainter& painter, double radius, double width, double sigma, const QColor& color) {
    if (radius <= 0.0 || width <= 0.0 || color.alpha() == 0) {
        return;
    }
    // For radius 20, width 4 and sigma 2 the reach is 2 + 6 = 8, so the ring is painted from 12 to
    // 28.
    const double reach = width / 2.0 + 3.0 * sigma;
    const double outer = radius + reach;
    const double inner = std::max(0.0, radius - reach);
    QRadialGradient gradient(QPointF(0.0, 0.0), outer);
    constexpr int kStops = 24;
    for (int i = 0; i <= kStops; ++i) {
        const double d = inner + (outer - inner) * i / kStops;
        QColor stop = color;
        stop.setAlphaF(static_cast<float>(color.alphaF() * blurredStrokeProfile(d - radius, width, sigma)));
        gradient.setColorAt(d / outer, stop);
    }
    // When inner is 0 the loop has already set the stop at position 0, and a clear one would
    // replace it.
    if (inner > 0.0) {
        QColor clear = color;
        clear.setAlpha(0);
        gradient.setColorAt(0.0, clear);
    }
    QPainterPath annulus;
    // Odd-even filling turns the inner ellipse into a hole, so the empty middle is not painted.
    annulus.setFillRule(Qt::OddEvenFill);
    annulus.addEllipse(QPointF(0.0, 0.0), outer, outer);
    if (inner > 0.0) {
        annulus.addEllipse(QPointF(0.0, 0.0), inner, inner);
    }
    painter.fillPath(annulus, gradient);
}

} // namespace velmora::effects
