/*
 * Draws the duel in layers from back to front, each covering the one before: grid, glow and rails,
 * then the trail and the puck if a game exists. Frame signals from the attached state only
 * schedule a repaint, and painting reads that state without changing it. Positions arrive as
 * fractions and are scaled by the item's width and height, while the puck's size is used as it is.
 */
#include "app/minigames/duel/duel_arena_view.h"

#include "app/minigames/duel/duel_screen_state.h"
#include "app/minigames/minigame_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace velmora {

namespace {

QColor alpha(QColor color, double a) {
    color.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return color;
}

} // namespace

DuelArenaView::DuelArenaView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void DuelArenaView::setDuel(DuelScreenState* duel) {
    if (_duel == duel) {
        return;
    }
    // The old state must be disconnected first, or its frames would go on triggering repaints of
    // this view.
    if (_duel) {
        disconnect(_duel, nullptr, this, nullptr);
    }
    _duel = duel;
    if (_duel) {
        // Passing this view as the context ends the connection when the view is destroyed.
        connect(_duel, &DuelScreenState::frame, this, [this] { update(); });
    }
    Q_EMIT duelChanged();
    update();
}

void DuelArenaView::paint(QPainter* painter) {
    if (!_duel) {
        return;
    }
    const double w = width();
    const double h = height();
    const double i = _duel->intensity();
    painter->setRenderHint(QPainter::Antialiasing);

    // Grid.
    painter->setPen(QPen(minigame_colors::whiteAt(0.035 + 0.025 * i), 1.0));
    // Steps 0 and 8 are left out because the rails stand there. At a width of 400 the lines run
    // from x = 65 to 335, between rails at 20 and 380.
    for (int k = 1; k <= 7; ++k) {
        const double x = 0.05 * w + 0.9 * w * k / 8.0;
        painter->drawLine(QPointF(x, 0), QPointF(x, h));
    }
    for (int k = 1; k <= 11; ++k) {
        const double y = h * k / 12.0;
        painter->drawLine(QPointF(0.05 * w, y), QPointF(0.95 * w, y));
    }

    // Centre glow.
    const double r = std::min(w, h) * (0.18 + 0.05 * i);
    // The radius follows the shorter side, so the glow stays round: in a 400 by 800 arena it is 72
    // at intensity 0 and 92 at 1.
    QRadialGradient glow(QPointF(w / 2, h / 2), r);
    glow.setColorAt(0, minigame_colors::whiteAt(0.06 + 0.06 * i));
    glow.setColorAt(1, minigame_colors::whiteAt(0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(glow);
    painter->drawEllipse(QPointF(w / 2, h / 2), r, r);

    // Rails, softened by a wider faint stroke beneath.
    for (const double x : {0.05 * w, 0.95 * w}) {
        // At intensity 0 the strokes are 10 and 2 wide, at 1 they are 12 and 4. The wide one goes
        // first so that the sharp one stays on top.
        painter->setPen(QPen(minigame_colors::whiteAt((0.08 + 0.1 * i) * 0.4), 2 + 2 * i + 8));
        painter->drawLine(QPointF(x, 0), QPointF(x, h));
        painter->setPen(QPen(minigame_colors::whiteAt(0.08 + 0.1 * i), 2 + 2 * i));
        painter->drawLine(QPointF(x, 0), QPointF(x, h));
    }

    const std::optional<DuelGame>& game = _duel->game();
    // Without a game the empty arena is still painted.
    if (!game) {
        return;
    }
    const QPointF puck = game->puck();
    const double size = game->puckSize();
    const QColor trailColor(puck.y() < 0.5 ? minigame_colors::cyanAccent : minigame_colors::pinkAccent);

    // Trail: newest segments widest and most opaque.
    const QList<QPointF>& trail = game->trail();
    const auto n = trail.size();
    // Each point is joined to the one before it, so fewer than two points draw nothing. With 16
    // points and a size of 28, the width grows from about 3.2 to 8.6.
    for (qsizetype k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(n);
        QPen pen(alpha(trailColor, 0.3 * t), size * (0.1 + 0.22 * t));
        // Segments are separate lines of differing width, and round caps close the gaps at their
        // joints.
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->drawLine(QPointF(trail[k - 1].x() * w, trail[k - 1].y() * h),
                          QPointF(trail[k].x() * w, trail[k].y() * h));
    }

    // Puck.
    const QPointF centre(puck.x() * w, puck.y() * h);
    // The size is a diameter in the item's own units, so 28 gives a radius of 14 in any arena.
    const double radius = size / 2;
    const QColor glowColor(puck.y() < 0.5 ? 0xFF2196F3 : 0xFFF44336);
    QRadialGradient halo(centre, radius * 1.8);
    // The fade starts at half of 1.8 radii, which is 0.9 radii and hidden under the body, so only
    // the fading part shows around the puck.
    halo.setColorAt(0.5, alpha(glowColor, 0.6));
    halo.setColorAt(1.0, alpha(glowColor, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(halo);
    painter->drawEllipse(centre, radius * 1.8, radius * 1.8);
    QRadialGradient body(centre, radius);
    body.setColorAt(0.25, Qt::white);
    body.setColorAt(1.0, QColor(0xD9, 0xF7, 0xFF));
    painter->setBrush(body);
    painter->setPen(QPen(minigame_colors::whiteAt(0.9), 2));
    painter->drawEllipse(centre, radius, radius);
    // The outline pen must be dropped here, or the core would get a rim as well.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawEllipse(centre, radius * 0.32, radius * 0.32);
}

} // namespace velmora
