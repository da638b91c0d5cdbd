/*
 * Builds a burst of confetti from a trigger number and works out where each piece is at a given
 * progress. All randomness is spent in makeConfettiBurst; confettiPose is a pure function of the
 * piece, the progress and the shared reach and fade, so frames keep no state and can be computed
 * in any order.
 */
#include "app/ui/effects/confetti_burst.h"

#include "app/tactile/seeded_random.h"
#include "app/ui/effects/effect_curves.h"

#include <cmath>
#include <numbers>

namespace velmora::effects {

QList<QColor> confettiPalette(const QList<QColor>& colors) {
    QList<QColor> palette = colors;
    palette.append(QColor(Qt::white));
    palette.append(QColor::fromRgba(kConfettiGold));
    return palette;
}

std::vector<ConfettiParticle> makeConfettiBurst(std::int64_t trigger, const QList<QColor>& colors,
                                                int particleCount) {
    // The same trigger, colours and count rebuild the same burst. The order of the draws below is
    // part of that: adding or moving one changes every later value.
    SeededRandom random(confettiSeed(trigger));
    const QList<QColor> palette = confettiPalette(colors);
    std::vector<ConfettiParticle> pieces;
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    pieces.reserve(static_cast<std::size_t>(std::max(particleCount, 0)));
    for (int i = 0; i < particleCount; ++i) {
        ConfettiParticle piece;
        // Screen y points down, so -pi/2 is straight up; the pieces fan out up to 1.2 radians to
        // either side.
        const double angle = (random.nextDouble() - 0.5) * 2.4 - std::numbers::pi / 2.0;
        const double speed = random.nextDouble() * 1.05 + 0.55;
        piece.velocity = QPointF(std::cos(angle), std::sin(angle)) * speed;
        // One draw picks the shape: 55 % strips, 25 % discs, 13 % triangles and 7 % glows.
        const double s = random.nextDouble();
        piece.shape = s < 0.55   ? ConfettiShape::Strip
                      : s < 0.80 ? ConfettiShape::Disc
                      : s < 0.93 ? ConfettiShape::Triangle
                                 : ConfettiShape::Glow;
        piece.gravity = random.nextDouble() * 0.7 + 1.15;
        piece.drag = random.nextDouble() * 0.3 + 0.35;
        piece.size = random.nextDouble() * 7.0 + 5.0;
        // The palette holds at least white and gold, so the bound is never 0 even when no colours
        // are passed.
        piece.color = palette.at(static_cast<qsizetype>(random.nextInt(static_cast<std::uint64_t>(palette.size()))));
        piece.color.setAlphaF(static_cast<float>(random.nextDouble() * 0.45 + 0.55));
        piece.spin = (random.nextDouble() - 0.5) * 14.0;
        piece.wobble = random.nextDouble() * 9.0 + 3.0;
        piece.phase = random.nextDouble() * 2.0 * std::numbers::pi;
        piece.sway = (random.nextDouble() - 0.5) * 0.35;
        pieces.push_back(piece);
    }
    return pieces;
}

double confettiFade(double progress) {
    // Progress 0.03 and 0.85 both give 0.5; from 0.06 to 0.7 the fade stays at 1.
    return clamp01(progress / 0.06) * clamp01((1.0 - progress) / 0.3);
}

double confettiReach(QSizeF size, double progress) {
    return std::min(size.width(), size.height()) * 0.85 * progress;
}

ConfettiPose confettiPose(const ConfettiParticle& piece, QPointF origin, double reach, double fade,
                          double p) {
    ConfettiPose pose;
    pose.alpha = std::max(fade * piece.color.alphaF(), 0.0);
    // Nearly transparent pieces return early with visible false and the other pose fields at their
    // defaults.
    if (pose.alpha <= 0.01) {
        return pose;
    }
    pose.visible = true;
    const double x = piece.velocity.x() * (1.0 - piece.drag * p) + std::sin(8.0 * p + piece.phase) * piece.sway * p;
    // With velocity y -1, drag 0.5 and gravity 1.5, p = 0.5 gives -0.75 + 0.75 = 0: the piece is
    // back at the origin's height.
    const double y = piece.velocity.y() * (1.0 - piece.drag * p) + piece.gravity * p;
    pose.position = origin + QPointF(x, y) * reach;
    pose.rotation = piece.phase + piece.spin * p;
    const double turn = std::abs(0.9 * std::cos(piece.wobble * p + piece.phase));
    switch (piece.shape) {
    case ConfettiShape::Strip:
        // The floor keeps a tumbling strip from thinning to nothing when the cosine crosses zero.
        pose.squash = std::max(turn, 0.12);
        break;
    case ConfettiShape::Disc:
        pose.squash = std::max(turn, 0.15);
        break;
    case ConfettiShape::Triangle:
    case ConfettiShape::Glow:
        pose.squash = 1.0;
        break;
    }
    return pose;
}

} // namespace velmora::effects
