#pragma once

#include <QPointF>
#include <QSizeF>

#include <array>
#include <cstdint>

namespace velmora::effects {

// Seed of the burst fired by trigger n; 64-bit so no trigger overflows.
inline std::int64_t impactSeed(std::int64_t trigger) { return trigger * 7349 + 17; }

struct ImpactFlash {
    bool visible = false;
    double radius = 0.0;
    double strength = 0.0; // k
};

struct ImpactRing {
    bool visible = false;
    double radius = 0.0;
    double width = 0.0;
    double alpha = 0.0;
};

struct ImpactShard {
    QPointF tip;
    QPointF left;
    QPointF right;
    bool white = false;
    double alpha = 0.0;
};

struct ImpactSpark {
    QPointF centre;
    double radius = 0.0;
    double alpha = 0.0;
};

// Everything one frame of a burst draws; fixed capacity, nothing allocated.
struct ImpactBurstFrame {
    bool visible = false;
    QPointF centre;
    double radius = 0.0; // R
    ImpactFlash flash;
    double ringRotation = 0.0; // radians
    double ringSquash = 1.0;
    std::array<ImpactRing, 2> rings{};
    int shardCount = 0;
    std::array<ImpactShard, 14> shards{};
    int sparkCount = 0;
    std::array<ImpactSpark, 11> sparks{};
};

inline constexpr double kImpactFlashEnd = 0.42;
inline constexpr double kImpactRingBlur = 5.0;
inline constexpr double kImpactSparkBlur = 3.0;

// The frame at progress p of the burst with `seed`, centred on `centre`.
ImpactBurstFrame impactBurstFrame(std::int64_t seed, QSizeF size, QPointF centre, double progress);

} // namespace velmora::effects
