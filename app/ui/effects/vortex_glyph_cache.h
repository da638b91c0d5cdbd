#pragma once

#include <QColor>
#include <QImage>

#include <memory>

namespace velmora::effects {

// One glyph of the alphabet at size 26, weight 700, line height 1.0, in `ink`,
// centred in a transparent sprite one font size tall at `pixelRatio`.
QImage layOutVortexGlyph(int glyph, const QColor& ink, double pixelRatio);

// The painted vortex's laid-out glyphs, one process-wide cache keyed by glyph
// number, level, head or not, colour and pixel ratio: at most 560 entries per
// colour. Each sprite holds the glyph at size 26, weight 700, in its level's
// alpha. The scene-graph path tints one white atlas instead (VortexGlyphAtlas).
class VortexGlyphCache {
public:
    static VortexGlyphCache& instance();

    QImage sprite(int glyph, int level, bool head, QRgb color, double pixelRatio);
    qsizetype size() const;
    void clear();

private:
    VortexGlyphCache();
    ~VortexGlyphCache();
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace velmora::effects
