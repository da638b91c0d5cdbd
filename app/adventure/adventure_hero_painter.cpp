/*
 * Paints one frame of the hero, back to front: route, disc, badges. A change of progress emits
 * progressChanged and schedules a repaint; colour and margin changes repaint through
 * colorsChanged. Reduced motion replaces whatever progress the caller sets with the still frame,
 * both at construction and when the setting changes. The geometry functions supply the positions,
 * so badgeCentre(), which places things laid over the item, follows the same progress as paint().
 */
#include "app/adventure/adventure_hero_painter.h"

#include "app/adventure/adventure_hero_geometry.h"
#include "engine/platform_settings.h"

#include <QPainter>
#include <QRadialGradient>

#include <numbers>

namespace velmora {

namespace hero = adventure_hero;

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// A soft glow: a radial fade from `color` at the edge of `radius` out to
// nothing `blur` further.
void paintGlow(QPainter* painter, QPointF centre, double radius, double blur, const QColor& color) {
    const double outer = radius + blur;
    QRadialGradient glow(centre, outer);
    glow.setColorAt(0, color);
    // The gradient spans the outer radius, so the solid part ends at this fraction: a badge of
    // radius 15.5 with a blur of 5 fades from about 0.76 outwards.
    glow.setColorAt(radius / outer, color);
    glow.setColorAt(1, withAlpha(color, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(glow);
    painter->drawEllipse(centre, outer, outer);
}

} // namespace

AdventureHeroPainter::AdventureHeroPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    auto& settings = engine::PlatformSettings::instance();
    _reducedMotion = settings.reducedMotion();
    if (_reducedMotion) {
        _progress = hero::kStillProgress;
    }
    // Using `this` as the context drops the connection together with the item. When reduced motion
    // ends, the still frame stays until the next setProgress().
    connect(&settings, &engine::PlatformSettings::reducedMotionChanged, this, [this, &settings] {
        if (_reducedMotion == settings.reducedMotion()) {
            return;
        }
        _reducedMotion = settings.reducedMotion();
        Q_EMIT reducedMotionChanged();
        if (_reducedMotion) {
            setProgress(hero::kStillProgress);
        }
    });
    connect(this, &AdventureHeroPainter::colorsChanged, this, [this] { update(); });
}

void AdventureHeroPainter::setProgress(double progress) {
    // An animation that keeps writing values under reduced motion ends up at the same still value
    // each time, so the comparison below stops further signals and repaints.
    if (_reducedMotion) {
        progress = hero::kStillProgress;
    }
    if (progress != _progress) {
        _progress = progress;
        Q_EMIT progressChanged();
        update();
    }
}

int AdventureHeroPainter::periodMs() { return hero::kPeriodMs; }
double AdventureHeroPainter::stillProgress() { return hero::kStillProgress; }

double AdventureHeroPainter::discRotation() const {
    return hero::discTurn(_progress) * 180 / std::numbers::pi;
}

QPointF AdventureHeroPainter::badgeCentre(int badge) const {
    // No margin term is needed because the margin is equal on both sides: with a width of 160 and
    // a margin of 24, 80 equals 24 + 112 / 2.
    return QPointF(width() / 2, height() / 2) + hero::badgeOffset(badge, _progress);
}

QString AdventureHeroPainter::badgeEmoji(int badge) { return QString::fromUtf8(hero::badgeEmoji(badge)); }

QColor AdventureHeroPainter::badgeColor(int badge) const {
    return badge == 0 ? _primary : (badge == 1 ? _secondary : _tertiary);
}

void AdventureHeroPainter::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    // The route's canvas is the hero's box; the margin around it takes the overhang.
    const QSizeF size(width() - 2 * _margin, height() - 2 * _margin);
    // Coordinates from here on are relative to the hero's box, with its corner at the origin;
    // shapes reaching past it spill into the margin.
    painter->translate(_margin, _margin);
    const QPointF centre(size.width() / 2, size.height() / 2);

    // The route: two rings and the moving dots.
    const double radius = hero::routeRadius(size);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(withAlpha(_secondary, 0.30), 1.4));
    painter->drawEllipse(centre, radius, radius);
    painter->setPen(QPen(withAlpha(_primary, 0.18), 1.4));
    painter->drawEllipse(centre, 0.78 * radius, 0.78 * radius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(_tertiary, 0.70));
    for (const hero::RouteDot& dot : hero::routeDots(_progress, size)) {
        painter->drawEllipse(dot.centre, dot.radius, dot.radius);
    }

    // The compass disc; its gradient is round, so its turn shows only in the icon above it.
    const double disc = hero::kDiscFraction * hero::kSize / 2;
    paintGlow(painter, centre, disc + 3, 14, withAlpha(_primary, 0.32));
    QRadialGradient fill(centre, disc);
    fill.setColorAt(0, withAlpha(_primary, 0.52));
    fill.setColorAt(1, withAlpha(_secondary, 0.17));
    painter->setBrush(fill);
    // The pen has to be set after paintGlow(), which leaves the painter without one.
    painter->setPen(QPen(withAlpha(_primary, 0.72), 2));
    painter->drawEllipse(centre, disc, disc);

    // The badges: each colour at 32% over a near-black disc, rimmed and glowing.
    const double badge = hero::kBadgeDiameter / 2;
    for (int i = 0; i < hero::kBadgeCount; ++i) {
        const QColor color = badgeColor(i);
        const QPointF at = centre + hero::badgeOffset(i, _progress);
        paintGlow(painter, at, badge, 5, withAlpha(color, 0.26));
        painter->setPen(Qt::NoPen);
        // This opaque base hides the glow's middle and the route underneath; without it they would
        // show through the 32% tint drawn next.
        painter->setBrush(QColor(0x12, 0x10, 0x19));
        painter->drawEllipse(at, badge, badge);
        painter->setBrush(withAlpha(color, 0.32));
        painter->setPen(QPen(withAlpha(color, 0.72), 1));
        painter->drawEllipse(at, badge, badge);
    }
}

} // namespace velmora
