/*
 * Computes the shapes of one burst frame purely from seed, size, centre and progress. A fresh
 * generator is seeded on each call and drawn from in a fixed order, so a shard keeps its direction
 * and speed from frame to frame while progress alone moves and fades it. Adding, removing or
 * reordering a draw changes the values that follow, and a draw made only at some progress values
 * would make shapes jump mid-burst.
 */
#include "app/ui/effects/impact_burst_geometry.h"

#include "app/tactile/seeded_random.h"
#include "app/ui/effects/effect_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::effects {
namespace {

struct RingShape {
    double delay;
    double strength;
    double width;
};
constexpr std::array<RingShape, 2> kRings{{{0.0, 0.5, 5.0}, {0.14, 0.3, 2.6}}};

} // namespace

ImpactBurstFrame impactBurstFrame(std::int64_t seed, QSizeF size, QPointF centre, double p) {
    ImpactBurstFrame frame;
    if (p <= 0.0 || p >= 1.0) {
        return frame;
    }
    frame.visible = true;
    frame.centre = centre;
    SeededRandom random(seed);
    const double e = easeOutQuart(p);
    const double fade = clamp01(1.0 - p);
    // For draws from 0 to 1 this is 0.16 to 0.22 of the shorter side: 48 to 66 for a 400 by 300
    // item.
    const double r = std::min(size.width(), size.height()) * (random.nextDouble() * 0.06 + 0.16);
    frame.radius = r;

    // Falls from 1 to 0 by kImpactFlashEnd: at p = 0.21 it is 0.5, and from 0.42 on the flash is
    // hidden.
    const double k = clamp01(1.0 - p / kImpactFlashEnd);
    frame.flash = {k > 0.0, r * (0.5 * e + 0.55), k};

    frame.ringRotation = random.nextDouble() * std::numbers::pi;
    frame.ringSquash = random.nextDouble() * 0.18 + 0.62;
    for (std::size_t i = 0; i < kRings.size(); ++i) {
        const RingShape& ring = kRings[i];
        // Rescales progress so a delayed ring still ends at p = 1. For the second ring p = 0.57
        // gives 0.43 / 0.86 = 0.5.
        const double q = clamp01((p - ring.delay) / (1.0 - ring.delay));
        if (q <= 0.0 || q >= 1.0) {
            continue;
        }
        const double g = clamp01(1.0 - q);
        frame.rings[i] = {true, r * (easeOutCubic(q) + 0.28), ring.width * g + 0.4, ring.strength * g};
    }

    // The array holds 14 shards, so the draw must not exceed 5.
    frame.shardCount = 9 + static_cast<int>(random.nextInt(6));
    const double length = r * (0.1 * fade + 0.16);
    for (int i = 0; i < frame.shardCount; ++i) {
        const double direction = i * 2.0 * std::numbers::pi / frame.shardCount + (random.nextDouble() - 0.5) * 0.7;
        const QPointF d(std::cos(direction), std::sin(direction));
        const QPointF side(-std::sin(direction), std::cos(direction));
        const double v = random.nextDouble() * 0.9 + 0.55;
        const double tip = r * (e * v * 1.35 + 0.4);
        const double base = std::max(tip - length * v, 0.0);
        const double w = (random.nextDouble() * 2.2 + 2.6) * fade;
        const bool white = random.nextDouble() < 0.4;
        ImpactShard& shard = frame.shards[static_cast<std::size_t>(i)];
        shard.tip = centre + d * tip;
        shard.left = centre + d * base + side * w;
        shard.right = centre + d * base - side * w;
        shard.white = white;
        shard.alpha = (white ? 0.7 : 0.55) * fade;
    }

    frame.sparkCount = 6 + static_cast<int>(random.nextInt(6));
    // Grows with p squared, so sparks drop slowly at first: 0.225 r at p = 0.5, along Qt's
    // downward y.
    const double fall = p * p * r * 0.9;
    for (int i = 0; i < frame.sparkCount; ++i) {
        const double direction = random.nextDouble() * 2.0 * std::numbers::pi;
        const double m = easeOutCubic(p) * (random.nextDouble() + 0.5);
        ImpactSpark& spark = frame.sparks[static_cast<std::size_t>(i)];
        spark.centre = centre + QPointF(std::cos(direction), std::sin(direction)) * r * m * 1.5 + QPointF(0.0, fall);
        spark.radius = (random.nextDouble() * 2.0 + 1.6) * fade;
        spark.alpha = 0.5 * fade;
    }
    return frame;
}

} // namespace velmora::effects
