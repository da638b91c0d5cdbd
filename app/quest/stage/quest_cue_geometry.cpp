/*
 * Computes the shapes of the battle cues as plain points, colours and strengths, without drawing
 * anything. strikeArc lays out a curve in fractions of the view size, and the arc functions, the
 * arrow head and the scuffle take that curve together with a progress value. Offsets around a tip
 * or centre are fixed lengths, so they don't grow with the view. The functions keep no state, so
 * the same input gives the same shape.
 */
#include "app/quest/stage/quest_cue_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velmora::QuestCueGeometry {

namespace {
constexpr double kPi = std::numbers::pi;
}

StrikeArc strikeArc(double w, double h, bool fromHero, bool spell, bool miss) {
    StrikeArc arc;
    arc.start = QPointF((fromHero ? 0.3 : 0.7) * w, 0.53 * h);
    arc.control = QPointF(0.5 * w, 0.34 * h);
    if (miss) {
        arc.target = QPointF((fromHero ? 0.62 : 0.38) * w, 0.39 * h);
    } else {
        arc.target = QPointF((fromHero ? 0.69 : 0.31) * w, 0.5 * h);
    }
    arc.color = spell ? kPurpleAccent : (fromHero ? kCyanAccent : kOrangeAccent);
    arc.glowWidth = spell ? 9 : 7;
    arc.glowAlpha = miss ? 0.06 : 0.12;
    arc.lineWidth = spell ? 2.4 : 2.2;
    arc.lineAlpha = miss ? 0.28 : 0.48;
    return arc;
}

QPointF arcPoint(const StrikeArc& arc, double t) {
    const double u = 1 - t;
    return u * u * arc.start + 2 * u * t * arc.control + t * t * arc.target;
}

std::vector<QPointF> drawnArc(const StrikeArc& arc, double progress, int segments) {
    // Sample finely, then walk the length so `progress` is a share of it.
    constexpr int kSamples = 128;
    std::vector<QPointF> samples;
    std::vector<double> lengths{0};
    for (int i = 0; i <= kSamples; ++i) {
        samples.push_back(arcPoint(arc, static_cast<double>(i) / kSamples));
        if (i > 0) {
            const QPointF d = samples[static_cast<std::size_t>(i)] - samples[static_cast<std::size_t>(i - 1)];
            lengths.push_back(lengths.back() + std::hypot(d.x(), d.y()));
        }
    }
    const double wanted = std::clamp(progress, 0.0, 1.0) * lengths.back();
    std::vector<QPointF> out;
    for (int s = 0; s <= segments; ++s) {
        const double at = wanted * s / segments;
        const auto it = std::lower_bound(lengths.begin(), lengths.end(), at);
        // At distance 0 the search returns index 0, which has no predecessor, so the index is
        // raised to 1.
        const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - lengths.begin(), 1));
        const double span = lengths[i] - lengths[i - 1];
        // Interpolates inside the sample interval: between lengths 10 and 14, a distance of 11
        // gives 0.25. A zero span, as on a curve of no length, would otherwise divide by zero.
        const double f = span > 0 ? (at - lengths[i - 1]) / span : 0;
        out.push_back(samples[i - 1] + (samples[i] - samples[i - 1]) * f);
    }
    return out;
}

std::vector<QPointF> arrowHead(const StrikeArc& arc, double progress) {
    if (progress <= 0.04) {
        return {};
    }
    const std::vector<QPointF> drawn = drawnArc(arc, progress);
    const QPointF p = drawn.back();
    // The last drawn piece gives the direction of the head, so drawnArc has to return at least two
    // points here.
    const QPointF d = p - drawn[drawn.size() - 2];
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0) {
        return {};
    }
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    // The tip is repeated so that the points form two strokes, tip to wing each time. For u = (1,
    // 0) the wings lie 11 behind the tip and 4.5 to either side.
    return {p, p - 11 * u + 4.5 * n, p, p - 11 * u - 4.5 * n};
}

std::vector<QPointF> sparkles(double w, double h) {
    return {QPointF(0.43 * w, 0.4 * h), QPointF(0.53 * w, 0.36 * h), QPointF(0.61 * w, 0.4 * h)};
}

Scuffle scuffle(const StrikeArc& arc, bool miss, double progress) {
    Scuffle out;
    if (miss || progress <= 0.56) {
        return out;
    }
    // Maps the last 44 percent of the strike to 0..1: progress 0.78 gives k = 0.5, where strength
    // peaks at 1 and spread is 0.775. Puffs shrink again towards the end, while the stars keep
    // their radius and move outwards.
    const double k = std::clamp((progress - 0.56) / 0.44, 0.0, 1.0);
    out.strength = std::clamp(std::sin(kPi * k), 0.0, 1.0);
    const double spread = 0.45 * k + 0.55;
    for (const auto& [dx, dy, r] : {std::array<double, 3>{-17, 3, 10}, std::array<double, 3>{-5, -6, 13},
                                   std::array<double, 3>{9, -3, 11}, std::array<double, 3>{18, 5, 8}}) {
        out.puffs.push_back({arc.target + QPointF(dx, dy) * spread, r * out.strength});
    }
    out.stars = {{arc.target + QPointF(-18, -18) * k, 5.5},
                 {arc.target + QPointF(17, -12) * k, 4.2},
                 {arc.target + QPointF(5, 17) * k, 3.6}};
    return out;
}

std::vector<QPointF> starPoints(QPointF centre, double radius) {
    std::vector<QPointF> points;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kPi / 4 - kPi / 2;
        // Even points are tips and odd ones notches, starting at angle -90 degrees: a radius of
        // 5.5 gives notches at 1.87.
        const double r = i % 2 == 0 ? radius : 0.34 * radius;
        points.push_back(centre + QPointF(std::cos(angle), std::sin(angle)) * r);
    }
    return points;
}

ImpactRays impactRays(double w, double h, bool heroHit, double progress) {
    ImpactRays rays;
    rays.color = heroHit ? kRedAccent : kAmberAccent;
    rays.strength = std::clamp(std::sin(kPi * progress), 0.0, 1.0);
    rays.centre = QPointF((heroHit ? 0.3 : 0.69) * w, 0.5 * h);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kPi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        rays.segments.push_back(rays.centre + 7 * direction);
        // Each ray is an inner and an outer point in sequence. The inner end stays 7 from the
        // centre while the outer one goes from 12 to 32 as progress runs from 0 to 1.
        rays.segments.push_back(rays.centre + (20 * progress + 12) * direction);
    }
    return rays;
}

} // namespace velmora::QuestCueGeometry
