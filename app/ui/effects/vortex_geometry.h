#pragma once

#include "app/tactile/seeded_random.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmora::effects {

// The glyph vortex as numbers: which glyph sits where, how strong, in which
// frame. The painter only turns these into pixels.

inline constexpr double kVortexOffThreshold = 0.004;
inline constexpr int kVortexGlyphsPerStream = 12;
inline constexpr int kVortexLevels = 8;
inline constexpr double kVortexMaxReach = 1.15;

// 19 katakana, the ten digits, four Greek capitals, "#" and "$".
inline constexpr std::array<char16_t, 35> kVortexAlphabet = {
    u'ア', u'カ', u'サ', u'タ', u'ナ', u'ハ', u'マ', u'ヤ', u'ラ', u'ワ', u'イ', u'キ',
    u'シ', u'チ', u'ニ', u'ヒ', u'ミ', u'リ', u'ウ', u'0',  u'1',  u'2',  u'3',  u'4',
    u'5',  u'6',  u'7',  u'8',  u'9',  u'Φ', u'Ψ', u'Ω', u'Σ', u'#',  u'$'};

inline double vortexStrength(double intensity) {
    if (!(intensity > 0.0)) {
        return 0.0;
    }
    return std::min(intensity, 1.0);
}

inline bool vortexIsOn(double intensity) { return intensity > kVortexOffThreshold; }

// Only the sign of the direction counts; zero spins like a positive value.
inline double vortexSpin(double direction) { return direction < 0.0 ? -1.0 : 1.0; }

// 24 a + 10, halves rounded upwards: 10 to 34 streams.
inline int vortexStreamCount(double a) { return static_cast<int>(std::floor(24.0 * a + 10.0 + 0.5)); }

// V: the vortex radius, 0.72 of the longer side.
inline double vortexRadius(QSizeF size) { return 0.72 * std::max(size.width(), size.height()); }

struct VortexStream {
    double startAngle = 0.0;
    double speed = 0.0;
    double swirl = 0.0;
    double twist = 0.0;
    double offset = 0.0;
    std::uint32_t glyphOffset = 0;
};

// Draws one stream's numbers in their fixed order.
inline VortexStream drawVortexStream(SeededRandom& random) {
    VortexStream stream;
    stream.startAngle = random.nextDouble() * 2.0 * std::numbers::pi;
    stream.speed = random.nextDouble() * 0.24 + 0.16;
    stream.swirl = random.nextDouble() * 1.8 + 0.8;
    stream.twist = random.nextDouble() * 2.2 + 2.0;
    stream.offset = random.nextDouble();
    stream.glyphOffset = static_cast<std::uint32_t>(random.nextInt(65536));
    return stream;
}

// Glyph number j of a stream at time tau: the head changes 6 times a second,
// the last one 17 times.
inline int vortexGlyphIndex(std::uint32_t glyphOffset, int j, double tau) {
    const auto ticks = static_cast<std::int64_t>(std::floor(tau * (j + 6)));
    const std::int64_t index = (static_cast<std::int64_t>(glyphOffset) + 3 * j + ticks) % 35;
    return static_cast<int>(index < 0 ? index + 35 : index);
}

inline int vortexLevel(double strength) {
    return std::clamp(static_cast<int>(std::floor(7.99 * strength)), 0, kVortexLevels - 1);
}

// A glyph's ink: `color` for the tail, white mixed 30 % towards `color` for
// the head, at the level's alpha (level + 1) / 8.
inline QColor vortexGlyphInk(QRgb color, bool head, int level) {
    QColor ink = QColor::fromRgba(color);
    if (head) {
        ink = QColor::fromRgbF(0.7F + ink.redF() * 0.3F, 0.7F + ink.greenF() * 0.3F, 0.7F + ink.blueF() * 0.3F);
    }
    ink.setAlphaF(static_cast<float>((level + 1) / static_cast<double>(kVortexLevels)));
    return ink;
}

struct VortexFrame {
    QSizeF size;
    double tau = 0.0;
    double strength = 0.0; // a, already clamped
    double spin = 1.0;     // sigma
    std::int64_t seed = 0;
};

struct VortexGlyph {
    QPointF position;
    double angle = 0.0; // phi
    double r = 0.0;
    double strength = 0.0; // F
    int level = 0;
    int glyph = 0;
    bool head = false;
    double rotation() const { return angle + std::numbers::pi / 2.0; }
    double scale() const { return 0.8 * r + 0.5; }
};

// Calls visit(const VortexGlyph&) for each glyph of one stream that is drawn,
// head first; the stream ends at the first glyph beyond 1.15 of the radius.
template <typename Visit>
void forEachStreamGlyph(const VortexStream& stream, const VortexFrame& frame, QPointF centre, double radius,
                        Visit&& visit) {
    const double q = std::fmod(frame.tau * stream.speed + stream.offset, 1.0);
    const double theta = stream.startAngle + frame.tau * frame.spin * stream.swirl;
    for (int j = 0; j < kVortexGlyphsPerStream; ++j) {
        const double r = 1.0 - q + 0.045 * j;
        if (r > kVortexMaxReach) {
            break;
        }
        VortexGlyph glyph;
        glyph.r = r;
        glyph.head = j == 0;
        glyph.angle = theta + frame.spin * stream.twist * (1.0 - r);
        const double distance = std::pow(std::clamp(r, 0.0, kVortexMaxReach), 1.3) * radius;
        glyph.position = centre + QPointF(std::cos(glyph.angle), std::sin(glyph.angle)) * distance;
        // Glyphs fade out as they reach the centre.
        const double fade = std::clamp(r / 0.14, 0.0, 1.0);
        glyph.strength =
            glyph.head ? frame.strength * fade : frame.strength * fade * (1.0 - j / 12.0) * 0.75;
        if (glyph.strength <= 0.02) {
            continue;
        }
        glyph.level = vortexLevel(glyph.strength);
        glyph.glyph = vortexGlyphIndex(stream.glyphOffset, j, frame.tau);
        visit(glyph);
    }
}

// Calls visit(const VortexGlyph&) for every glyph drawn in this frame, in paint
// order. The generator is seeded afresh, so only tau moves the picture and
// nothing per stream lives between frames.
template <typename Visit>
void forEachVortexGlyph(const VortexFrame& frame, Visit&& visit) {
    if (frame.strength <= kVortexOffThreshold || frame.size.isEmpty()) {
        return;
    }
    const QPointF centre(frame.size.width() / 2.0, frame.size.height() / 2.0);
    const double radius = vortexRadius(frame.size);
    SeededRandom random(frame.seed);
    const int count = vortexStreamCount(frame.strength);
    for (int s = 0; s < count; ++s) {
        forEachStreamGlyph(drawVortexStream(random), frame, centre, radius, visit);
    }
}

struct VortexRing {
    double radius = 0.0;
    double width = 0.0;
    double alpha = 0.0;
};

inline VortexRing vortexRing(QSizeF size, double tau, double a) {
    const double pulse = 0.5 * std::sin(7.0 * tau) + 0.5;
    return {vortexRadius(size) * (pulse * 0.05 + 0.1), pulse * 3.0 * a + 2.5, 0.35 * a};
}

} // namespace velmora::effects
