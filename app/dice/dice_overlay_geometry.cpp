/*
 * Computes glyph positions, sizes, colours and turns as plain data from a size, a clock or phase
 * and a seed, keeping no state between calls. The storm and the rain take their scatter from
 * seeded generators, while the jackpot ring is pure trigonometry. An intensity from the room rules
 * sets both how many storm glyphs there are and how large, opaque and restless they get. An empty
 * area gives an empty list.
 */
#include "app/dice/dice_overlay_geometry.h"

#include "app/tactile/seeded_random.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr double kPi = std::numbers::pi;

// Scales the alpha the colour already has instead of replacing it, so a half transparent colour at
// opacity 0.5 ends near a quarter. The colour channels stay as they are.
quint32 withOpacity(quint32 argb, double opacity) {
    const double alpha = ((argb >> 24) & 0xFF) / 255.0 * std::clamp(opacity, 0.0, 1.0);
    return (quint32(std::lround(alpha * 255.0)) << 24) | (argb & 0x00FFFFFF);
}

// Mixes channel by channel and ignores both alphas; the result is fully opaque. From white to
// 0xFFFFE274 at 0.62, green goes from 255 to 237 and blue to 169.
quint32 blend(quint32 from, quint32 to, double t) {
    const auto channel = [&](int shift) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        return quint32(std::lround(a + (b - a) * t)) << shift;
    };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

// Repeated entries weight the choice, since callers step through the list by index: three of four
// street glyphs are "$". Any room other than the two named gets the die faces.
const QStringList& glyphSet(const QString& roomId) {
    static const QStringList street{QStringLiteral("$"), QStringLiteral("$"), QStringLiteral("+"), QStringLiteral("$")};
    static const QStringList cyber{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("<"), QStringLiteral(">"),
                                   QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("/"), QStringLiteral("#"),
                                   QStringLiteral("+"), QStringLiteral(";")};
    static const QStringList faces{QStringLiteral("\u2680"), QStringLiteral("\u2681"), QStringLiteral("\u2682"),
                                   QStringLiteral("\u2683"), QStringLiteral("\u2684"), QStringLiteral("\u2685")};
    if (roomId == QStringLiteral("street_cash")) {
        return street;
    }
    return roomId == QStringLiteral("cyber_rolls") ? cyber : faces;
}

} // namespace

int DiceOverlayGeometry::swirlCount(double intensity) {
    const double a = std::clamp(intensity, 0.0, 1.0);
    // Half intensity gives 7 + 12 = 19 glyphs and full intensity 26. The count jumps from 0 to 12
    // just above the threshold, and NaN fails the comparison and gives 0.
    return a > 0.001 ? int(std::lround(14.0 * a)) + 12 : 0;
}

std::vector<DiceOverlayGlyph> DiceOverlayGeometry::swirl(QSizeF size, double intensity, double rollPhase,
                                                         const QList<quint32>& colors, int seed,
                                                         const QString& roomId) {
    std::vector<DiceOverlayGlyph> glyphs;
    const double w = size.width();
    const double h = size.height();
    const int count = swirlCount(intensity);
    if (w <= 0 || h <= 0 || count == 0) {
        return glyphs;
    }
    const double a = std::clamp(intensity, 0.0, 1.0);
    const double r = rollPhase * kPi;
    // Guarantees at least one colour, as the modulo by the palette size below would otherwise
    // divide by zero.
    const QList<quint32> palette = colors.isEmpty() ? QList<quint32>{0xFFFFFFFF} : colors;
    const QStringList& set = glyphSet(roomId);
    const bool street = roomId == QStringLiteral("street_cash");
    SeededRandom random(seed);
    glyphs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Each glyph takes exactly five draws in a fixed order, so glyph i keeps its place and
        // character when the intensity changes the count; more glyphs are simply added at the end.
        // A draw made conditional would shift all later glyphs.
        const double x0 = random.nextDouble();
        const double y0 = random.nextDouble();
        const double phi = random.nextDouble() * 2.0 * kPi;
        const double k = 0.65 + 1.8 * random.nextDouble();
        const double u = random.nextDouble();
        // Swings between 0.72 and 1.14 and drives both size and opacity, so a glyph is largest
        // when it is most opaque.
        const double pulse = 0.72 + 0.42 * std::abs(std::sin(2.0 * r * k + phi));
        DiceOverlayGlyph g;
        // Each glyph circles loosely around its seeded point, by 3 units at the lowest intensity
        // and up to 15 at full, so it can stray slightly past the edges.
        g.position = {x0 * w + std::sin(8.0 * r + phi) * (12.0 * a + 3.0),
                      y0 * h + std::cos(6.0 * r * k + phi) * (12.0 * a + 3.0)};
        g.size = (13.0 + 31.0 * u) * (0.62 + 0.58 * a) * pulse;
        g.argb = withOpacity(palette[i % palette.size()], (0.12 + 0.46 * a) * (0.72 + 0.22 * pulse));
        // Neighbours in the list turn in opposite directions, starting from their own angle in
        // radians.
        g.rotation = i % 2 == 0 ? phi + 2.0 * r * k : phi - 2.0 * r * k;
        g.text = set[i % set.size()];
        if (street && i % 3 == 0) {
            g.banknote = true;
            g.size *= 1.5;
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

// The phase runs from 0 to 1: the ring widens throughout, while the glow g follows a half sine, so
// everything fades in, peaks at 0.5 and is gone at the end. With an empty size the function
// returns before touching the out parameters, which then keep the caller's values.
std::vector<DiceOverlayGlyph> DiceOverlayGeometry::jackpot(QSizeF size, double phase, const QList<quint32>& colors,
                                                           QRectF* ring, double* ringWidth, quint32* ringArgb) {
    std::vector<DiceOverlayGlyph> glyphs;
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0) {
        return glyphs;
    }
    const double j = std::clamp(phase, 0.0, 1.0);
    const double c = j * kPi;
    const double g = std::clamp(std::sin(c), 0.0, 1.0);
    const QPointF centre(w / 2.0, 0.45 * h);
    const quint32 gold = blend(colors.isEmpty() ? 0xFFFFFFFF : colors.first(), 0xFFFFE274, 0.62);
    const double radius = std::min(w, h) * (0.06 + 0.58 * j);
    // The vertical radius is smaller, which makes the ring an ellipse; the wobble below is reduced
    // vertically as well.
    const double flat = 0.64 * radius;
    static const QStringList texts{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("\u2726")};
    for (int i = 0; i < 28; ++i) {
        const double wobble = std::sin(2.3 * i + 8.0 * c);
        // Spaces the 28 glyphs evenly and turns the whole ring by up to 0.7 radians over the
        // phase.
        const double theta = 2.0 * kPi * i / 28.0 + 0.7 * j;
        DiceOverlayGlyph glyph;
        glyph.text = texts[i % 4];
        glyph.position = {centre.x() + std::cos(theta) * (radius + 16.0 * wobble),
                          centre.y() + std::sin(theta) * (flat + 7.2 * wobble)};
        glyph.size = (22.0 + 6.0 * (i % 5)) * (0.72 + 0.72 * g);
        // Each fourth glyph, the star in the text list, is white; the numbers are gold.
        glyph.argb = withOpacity(i % 4 == 3 ? 0xFFFFFFFF : gold, 0.88 * g);
        glyph.rotation = i % 2 == 0 ? theta + 2.0 * c : theta - 2.0 * c;
        glyphs.push_back(glyph);
    }
    if (ring) {
        // The oval grows from 0.42 to 1.2 times its base size, whose width and height are capped
        // so large screens do not stretch it further.
        const double grow = 0.42 + 0.78 * j;
        const double rw = std::min(0.74 * w, 680.0) * grow;
        const double rh = std::min(0.48 * h, 360.0) * grow;
        *ring = QRectF(centre.x() - rw / 2.0, centre.y() - rh / 2.0, rw, rh);
    }
    if (ringWidth) {
        *ringWidth = 3.0 + 5.0 * g;
    }
    if (ringArgb) {
        *ringArgb = withOpacity(gold, 0.72 * g);
    }
    return glyphs;
}

int DiceOverlayGeometry::rainColumns(double width) {
    // A width of 400 gives ceil(18.2) = 19 columns, 100 is raised to 8 and 800 is held at 34.
    return std::clamp(int(std::ceil(width / 22.0)), 8, 34);
}

std::vector<DiceOverlayGlyph> DiceOverlayGeometry::rain(QSizeF size, double t) {
    std::vector<DiceOverlayGlyph> glyphs;
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0) {
        return glyphs;
    }
    static const QString alphabet = QStringLiteral("01<>[]{}:;/+=*#XYZ");
    const int n = rainColumns(w);
    for (int i = 0; i < n; ++i) {
        // A seed per column keeps a column's start phase the same however many columns the width
        // allows.
        SeededRandom random(7919 * i + 47);
        const double v = random.nextDouble();
        // The column makes 2 to 5 whole passes while t goes from 0 to 1, so it stands at the same
        // height at both ends and the loop does not jump.
        const double p = std::fmod(t * ((i % 4) + 2) + v, 1.0);
        const double x = (i + 0.5) / n * w;
        for (int j = 0; j < 10; ++j) {
            // The head starts 40 above the top edge, out of view, and its tail follows at 18 unit
            // steps.
            const double y = p * (h + 180.0) - 40.0 - 18.0 * j;
            if (y < -18.0 || y > h) {
                continue;
            }
            const bool middle = x > 0.22 * w && x < 0.78 * w && y > 0.28 * h;
            // Glyphs in the middle, below the top 28 percent, stay at level 1 or 2. Elsewhere the
            // head has level 7 and the tail fades in pairs from 6 down to 2; the integer division
            // gives j = 2 and 3 both level 5.
            const int level = middle ? (j == 0 ? 2 : 1) : (j == 0 ? 7 : 6 - j / 2);
            DiceOverlayGlyph glyph;
            glyph.text = alphabet.at((7 * i + 3 * j + int(std::floor(96.0 * t))) % alphabet.size());
            glyph.position = {x, y};
            glyph.size = 13.0;
            glyph.level = level;
            glyph.argb = withOpacity(level == 7 ? 0xFFB8FFDF : 0xFF42EF96, level / 12.0);
            glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

// The plain table storms only for strong rolls and ignores holding: strength 0.74 is lifted from
// 0.19 to 0.22, 0.84 gives 0.5 and 1 gives 1. In other rooms holding wins over rolling, and both
// map 0..1 to 0.16..0.8.
double DiceOverlayGeometry::stormIntensity(const QString& roomId, bool reducedMotion, bool holding, double energy,
                                           bool rolling, double lastStrength) {
    if (reducedMotion) {
        return 0.0;
    }
    if (roomId == QStringLiteral("table")) {
        return rolling && lastStrength >= 0.74 ? std::clamp((lastStrength - 0.68) / 0.32, 0.22, 1.0) : 0.0;
    }
    if (holding) {
        return 0.16 + 0.64 * energy;
    }
    return rolling ? 0.16 + 0.64 * lastStrength : 0.0;
}

// An empty result passed straight to the storm would paint it white.
QList<quint32> DiceOverlayGeometry::roomGlyphColors(const QString& roomId) {
    if (roomId == QStringLiteral("street_cash")) {
        return {0xFFB9FF4A, 0xFFE6D69F, 0xFF87BD71};
    }
    if (roomId == QStringLiteral("cyber_rolls")) {
        return {0xFF42EF96, 0xFF3CF2FF, 0xFFB8FFDF};
    }
    return {};
}

} // namespace velmora
