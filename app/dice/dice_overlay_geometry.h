#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace velmora {

// One glyph an overlay paints: centred at `position` (rain glyphs: top-left),
// its size in points, its colour with the opacity in the alpha, and its turn.
struct DiceOverlayGlyph {
    QString text;
    QPointF position;
    double size = 0.0;
    quint32 argb = 0xFFFFFFFF;
    double rotation = 0.0;
    // Street Cash paints a small banknote instead of the glyph.
    bool banknote = false;
    // The rain's brightness level, 1 to 7 (0 for the storm).
    int level = 0;
};

// Where the dice overlays put their glyphs, without painting: the glyph storm
// swirling over the table, its jackpot ring for a cee-lo 4-5-6, and the code
// rain of the cyber room. The same inputs always give the same glyphs.
class DiceOverlayGeometry {
public:
    DiceOverlayGeometry() = delete;

    // N = round(14 a) + 12 glyphs for an intensity a above 0.001, none otherwise.
    static int swirlCount(double intensity);
    static std::vector<DiceOverlayGlyph> swirl(QSizeF size, double intensity, double rollPhase,
                                               const QList<quint32>& colors, int seed, const QString& roomId);
    // 28 glyphs of "4", "5", "6" and "✦" on a widening ring; `ring` gets the glow oval.
    static std::vector<DiceOverlayGlyph> jackpot(QSizeF size, double phase, const QList<quint32>& colors,
                                                 QRectF* ring = nullptr, double* ringWidth = nullptr,
                                                 quint32* ringArgb = nullptr);
    // ceil(w / 22) clamped to 8..34.
    static int rainColumns(double width);
    // The cyber room's rain at clock value t (0..1 over 24 s); other rooms none.
    static std::vector<DiceOverlayGlyph> rain(QSizeF size, double t);

    // The storm's intensity on the roll screen for the room and the moment.
    static double stormIntensity(const QString& roomId, bool reducedMotion, bool holding, double energy,
                                 bool rolling, double lastStrength);
    // The storm's glyph colours for a room; empty for the theme's colours.
    static QList<quint32> roomGlyphColors(const QString& roomId);
};

} // namespace velmora
