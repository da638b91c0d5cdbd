/*
 * Lays out single glyphs as transparent sprites and keeps the finished ones in a hash guarded by a
 * mutex. VortexGlyphCache::sprite looks a glyph up by its key and, on a miss, has
 * layOutVortexGlyph draw it in the ink of its level. The layout function holds no cache state of
 * its own beyond the font, so the atlas calls it directly for white glyphs.
 */
#include "app/ui/effects/vortex_glyph_cache.h"

#include "app/ui/effects/vortex_geometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

namespace velmora::effects {
namespace {

struct GlyphKey {
    int glyph;
    int level;
    bool head;
    QRgb color;
    // The pixel ratio in hundredths, 1.5 as 150, so tiny floating-point differences still hit the
    // same entry.
    int ratio100;
    bool operator==(const GlyphKey&) const = default;
};

// Has to cover no field that operator== ignores, or equal keys could hash apart and miss.
size_t qHash(const GlyphKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.glyph, key.level, key.head, key.color, key.ratio100);
}

// Colours beyond this many are unusual; past the bound the cache starts over.
constexpr qsizetype kMaxEntries = 560 * 8;

QFont glyphFont() {
    QFont font;
    // Digits and Greek from the UI font, katakana from the CJK face.
    font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(26);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

// `glyph` must lie in 0 to 34; at() throws for anything else, negative numbers included.
QImage layOutVortexGlyph(int glyph, const QColor& ink, double pixelRatio) {
    static const QFont font = glyphFont();
    const QString text(QChar(kVortexAlphabet.at(static_cast<std::size_t>(glyph))));
    const QFontMetricsF metrics(font);
    // Line height 1.0: the box is one font size tall, the glyph centred in it.
    const double width = std::ceil(metrics.horizontalAdvance(text)) + 2.0;
    const double height = 26.0;
    // Rounded up so that no partial texel is cut off: 26 at ratio 1.25 is 32.5 and becomes 33
    // rows.
    QImage sprite(static_cast<int>(std::ceil(width * pixelRatio)),
                  static_cast<int>(std::ceil(height * pixelRatio)),
                  QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so the drawing below works in logical pixels.
    sprite.setDevicePixelRatio(pixelRatio);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(ink);
    // With ascent 24 and descent 6 the baseline is (26 - 30) / 2 + 24 = 22. The x of 1.0 below is
    // half of the 2 pixels added to the width.
    const double baseline =
        (height - (metrics.ascent() + metrics.descent())) / 2.0 + metrics.ascent();
    p.drawText(QPointF(1.0, baseline), text);
    p.end();
    return sprite;
}

struct VortexGlyphCache::State {
    mutable QMutex mutex;
    QHash<GlyphKey, QImage> sprites;
};

VortexGlyphCache& VortexGlyphCache::instance() {
    static VortexGlyphCache cache;
    return cache;
}

VortexGlyphCache::VortexGlyphCache() : _state(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
VortexGlyphCache::~VortexGlyphCache() = default;

QImage VortexGlyphCache::sprite(int glyph, int level, bool head, QRgb color, double pixelRatio) {
    State& s = *_state;
    const GlyphKey key{glyph, level, head, color,
                       static_cast<int>(std::lround(pixelRatio * 100.0))};
    QMutexLocker lock(&s.mutex);
    if (auto it = s.sprites.constFind(key); it != s.sprites.constEnd()) {
        return *it;
    }
    const QImage sprite = layOutVortexGlyph(glyph, vortexGlyphInk(color, head, level), pixelRatio);
    // Checked before the insert, so the count never passes the bound. Sprites already returned
    // stay valid, as each QImage shares ownership of its pixels.
    if (s.sprites.size() >= kMaxEntries) {
        s.sprites.clear();
    }
    s.sprites.insert(key, sprite);
    return sprite;
}

qsizetype VortexGlyphCache::size() const {
    State& s = *_state;
    QMutexLocker lock(&s.mutex);
    return s.sprites.size();
}

void VortexGlyphCache::clear() {
    State& s = *_state;
    QMutexLocker lock(&s.mutex);
    s.sprites.clear();
}

} // namespace velmora::effects
