#pragma once

#include <QColor>
#include <QPointF>

namespace velmora::effects {

enum class ConfettiShape { Strip, Disc, Triangle, Glow };

// One confetti piece, fixed for its burst; its pose is a function of progress.
struct ConfettiParticle {
    QPointF velocity;
    double gravity = 0.0;
    double drag = 0.0;
    double size = 0.0;
    QColor color;
    double spin = 0.0;
    double wobble = 0.0;
    double phase = 0.0;
    double sway = 0.0;
    ConfettiShape shape = ConfettiShape::Strip;
};

} // namespace velmora::effects
