/*
 * Paints one cue per battle moment. The moment picks the branch, progress says how far the cue has
 * run, and the geometry functions turn these and the item's size into points, so no shape is kept
 * between frames. Arc and rays are each stroked twice, a wide faint glow first and a narrow strong
 * line on top. A setter that changes its value emits the one shared signal and asks for a repaint.
 */
#include "app/quest/stage/quest_cue_painter.h"

#include "app/quest/stage/quest_cue_geometry.h"
#include "app/quest/stage/quest_stage_moments.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

// Replaces the alpha already in the colour. The clamp keeps the product of factor and strength
// inside the 0 to 1 that setAlphaF takes.
QColor withAlpha(QRgb rgb, double alpha) {
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QPen roundPen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

QuestCuePainter::QuestCuePainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

// Leaves the progress as it is, so until the host sets that again the new cue is drawn as far
// along as the old one.
void QuestCuePainter::setMoment(const QString& moment) {
    if (_moment != moment) {
        _moment = moment;
        Q_EMIT cueChanged();
        update();
    }
}

void QuestCuePainter::setProgress(double progress) {
    if (_progress != progress) {
        _progress = progress;
        Q_EMIT cueChanged();
        update();
    }
}

int QuestCuePainter::durationMs() const {
    if (QuestStageMoments::showsStrikeCue(_moment)) {
        return 640;
    }
    // Tests whether a value is present, not the bool itself: "villain_hit" holds false and still
    // gets 520.
    return QuestStageMoments::impactAtHero(_moment) ? 520 : 0;
}

void QuestCuePainter::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    if (QuestStageMoments::showsStrikeCue(_moment)) {
        paintStrike(*painter);
    } else if (const auto heroHit = QuestStageMoments::impactAtHero(_moment)) {
        paintImpact(*painter, *heroHit);
    }
}

void QuestCuePainter::paintStrike(QPainter& painter) const {
    using namespace QuestCueGeometry;
    const bool fromHero = _moment.startsWith(QLatin1String("hero_"));
    const bool spell = _moment == QLatin1String("hero_spell");
    const bool miss = _moment.endsWith(QLatin1String("_miss"));
    const StrikeArc arc = strikeArc(width(), height(), fromHero, spell, miss);
    const std::vector<QPointF> drawn = drawnArc(arc, _progress);
    // front() needs at least one point, even at progress 0.
    QPainterPath path(drawn.front());
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        path.lineTo(drawn[i]);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(withAlpha(arc.color, arc.glowAlpha), arc.glowWidth));
    painter.drawPath(path);
    const QPen line = roundPen(withAlpha(arc.color, arc.lineAlpha), arc.lineWidth);
    painter.setPen(line);
    painter.drawPath(path);
    const std::vector<QPointF> head = arrowHead(arc, _progress);
    // Points come in pairs, one stroke each; testing i + 1 keeps an empty head from being read.
    for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
        painter.drawLine(head[i], head[i + 1]);
    }
    painter.setPen(Qt::NoPen);
    if (spell) {
        painter.setBrush(withAlpha(kAmberAccent, miss ? 0.4 : 0.82));
        for (const QPointF& at : sparkles(width(), height())) {
            painter.drawEllipse(at, miss ? 2.0 : 3.0, miss ? 2.0 : 3.0);
        }
    }
    const Scuffle dust = scuffle(arc, miss, _progress);
    if (dust.strength > 0) {
        // At strength 0.5 the dust gets alpha 0.06 and the stars below get 0.43.
        painter.setBrush(withAlpha(0xFFFFFFFF, 0.12 * dust.strength));
        for (const Puff& puff : dust.puffs) {
            painter.drawEllipse(puff.centre, puff.radius, puff.radius);
        }
        painter.setBrush(withAlpha(arc.color, 0.86 * dust.strength));
        for (const Puff& star : dust.stars) {
            const std::vector<QPointF> points = starPoints(star.centre, star.radius);
            painter.drawPolygon(points.data(), static_cast<int>(points.size()));
        }
    }
}

void QuestCuePainter::paintImpact(QPainter& painter, bool heroHit) const {
    using namespace QuestCueGeometry;
    const ImpactRays rays = impactRays(width(), height(), heroHit, _progress);
    // At strength 0.5 this gives width 11 at alpha 0.1, then width 3.5 at 0.39. All rays are
    // finished in one width before the next, so no glow covers a bright line.
    for (const auto& [strokeWidth, alpha] : {std::pair{11.0, 0.2}, std::pair{3.5, 0.78}}) {
        painter.setPen(roundPen(withAlpha(rays.color, alpha * rays.strength), strokeWidth));
        for (std::size_t i = 0; i + 1 < rays.segments.size(); i += 2) {
            painter.drawLine(rays.segments[i], rays.segments[i + 1]);
        }
    }
}

} // namespace velmora
