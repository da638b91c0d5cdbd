#pragma once

#include <QColor>
#include <QImage>

#include <memory>

namespace velmora::effects {

// The vortex's laid-out glyphs, one process-wide cache keyed by glyph number,
// level, head or not, colour and pixel ratio: at most 560 entries per colour.
// Each sprite holds the glyph at size 26, weight 700, in its level's alpha.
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
