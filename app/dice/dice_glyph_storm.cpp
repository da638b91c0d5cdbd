/*
 * Paints two layers of moving glyphs, driven by two animations that run from 0 to 1: an endless
 * loop that gives the swirl its phase, and a single burst. Setters store a value and then request
 * a repaint or start and stop an animation, whose ticks request further repaints. On each repaint
 * DiceOverlayGeometry computes the glyphs afresh, and they are drawn from the shared glyph cache
 * or as banknotes. No glyph position is kept between frames. Reduced motion rewinds both
 * animations and leaves the item blank.
 */
#include "app/dice/dice_glyph_storm.h"

#include "app/dice/dice_glyph_cache.h"
#include "app/dice/dice_overlay_geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr int kRollMs = 1500;
constexpr int kJackpotMs = 1750;

QVariantAnimation* unitAnimation(QObject* parent, int ms) {
    auto* animation = new QVariantAnimation(parent);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    return animation;
}

void drawGlyph(QPainter& painter, const DiceOverlayGlyph& glyph) {
    const QColor colour = QColor::fromRgba(glyph.argb);
    painter.save();
    // Moves the origin to the glyph's centre before rotating, so the glyph turns about itself and
    // both branches below draw around zero.
    painter.translate(glyph.position);
    // The geometry works in radians and QPainter in degrees.
    painter.rotate(glyph.rotation * 180.0 / std::numbers::pi);
    if (glyph.banknote) {
        paintDiceBanknote(painter, colour, glyph.size);
    } else {
        // Laid out once and then only drawn, never laid out per frame.
        const QImage& image = DiceGlyphCache::shared().glyph(DiceGlyphCache::keyFor(glyph.text, glyph.size, glyph.argb));
        const QSizeF logical = image.deviceIndependentSize();
        // Offsets by half the logical size, not the pixel size: an image 80 pixels wide at ratio 2
        // is 40 units wide and starts at -20.
        painter.drawImage(QPointF(-logical.width() / 2.0, -logical.height() / 2.0), image);
    }
    painter.restore();
}

} // namespace

DiceGlyphStorm::DiceGlyphStorm(QQuickItem* parent)
    : MotionPaintedItem(parent), _roll(unitAnimation(this, kRollMs)), _jackpot(unitAnimation(this, kJackpotMs)) {
    // A loop count of -1 repeats until stop() is called.
    _roll->setLoopCount(-1);
    connect(_roll, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(_jackpot, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(_roll, &QAbstractAnimation::stateChanged, this, &DiceGlyphStorm::runningChanged);
    connect(_jackpot, &QAbstractAnimation::stateChanged, this, &DiceGlyphStorm::runningChanged);
}

void DiceGlyphStorm::setIntensity(double intensity) {
    if (intensity == _intensity) {
        return;
    }
    _intensity = intensity;
    // Also requests the repaint, so none is needed here.
    syncRolling();
    Q_EMIT changed();
}

void DiceGlyphStorm::setJackpotCount(int count) {
    if (count == _jackpotCount) {
        return;
    }
    // Stored even when no burst follows. Any change to a positive count bursts, a decrease from 3
    // to 2 included; a change to 0 does not.
    _jackpotCount = count;
    // A view made with a count already set bursts for none of it.
    if (isComponentComplete() && !reducedMotion() && count > 0) {
        // start() does nothing on a running animation, so stopping first makes a second burst
        // begin again from 0.
        _jackpot->stop();
        _jackpot->start();
    }
    Q_EMIT changed();
}

void DiceGlyphStorm::setColors(const QList<QColor>& colors) {
    // There is no equality test here, so each assignment repaints and emits changed().
    _colors = colors;
    update();
    Q_EMIT changed();
}

void DiceGlyphStorm::setSeed(int seed) {
    if (seed != _seed) {
        _seed = seed;
        update();
        Q_EMIT changed();
    }
}

void DiceGlyphStorm::setRoomId(const QString& id) {
    if (id != _roomId) {
        _roomId = id;
        update();
        Q_EMIT changed();
    }
}

bool DiceGlyphStorm::rolling() const { return _roll->state() == QAbstractAnimation::Running; }

bool DiceGlyphStorm::jackpotRunning() const {
    const double value = _jackpot->currentValue().toDouble();
    // A finished burst rests at 1 and a rewound one at 0, and neither counts as running. One
    // stopped midway still does.
    return _jackpot->state() == QAbstractAnimation::Running || (value > 0.0 && value < 1.0);
}

void DiceGlyphStorm::componentComplete() {
    MotionPaintedItem::componentComplete();
    syncRolling();
}

void DiceGlyphStorm::motionPreferenceChanged() {
    if (reducedMotion()) {
        _jackpot->stop();
        // stop() keeps the current value, so a burst halted at 0.4 would still count as running
        // without this rewind.
        _jackpot->setCurrentTime(0);
    }
    syncRolling();
    update();
}

void DiceGlyphStorm::syncRolling() {
    if (!reducedMotion() && _intensity > 0.001) {
        // A loop that is already running keeps its phase when the intensity changes, so the swirl
        // does not jump.
        if (_roll->state() != QAbstractAnimation::Running) {
            _roll->start();
        }
    } else {
        _roll->stop();
        _roll->setCurrentTime(0);
    }
    update();
}

QList<quint32> DiceGlyphStorm::argbColors() const {
    QList<quint32> out;
    for (const QColor& colour : _colors) {
        out << colour.rgba();
    }
    return out;
}

void DiceGlyphStorm::paint(QPainter* painter) {
    if (reducedMotion()) {
        return;
    }
    const QSizeF area(width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const double phase = rolling() ? _roll->currentValue().toDouble() : 0.0;
    for (const auto& glyph :
         DiceOverlayGeometry::swirl(area, _intensity, phase, argbColors(), _seed, _roomId)) {
        drawGlyph(*painter, glyph);
    }
    if (jackpotRunning()) {
        QRectF ring;
        double ringWidth = 0.0;
        quint32 ringArgb = 0;
        // Besides the glyphs, the call reports the ring's rectangle, line width and colour through
        // the three pointers. The ring is drawn last, over the glyphs.
        const auto glyphs = DiceOverlayGeometry::jackpot(area, _jackpot->currentValue().toDouble(), argbColors(),
                                                         &ring, &ringWidth, &ringArgb);
        for (const auto& glyph : glyphs) {
            drawGlyph(*painter, glyph);
        }
        painter->setPen(QPen(QColor::fromRgba(ringArgb), ringWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(ring);
    }
}

void paintDiceBanknote(QPainter& painter, const QColor& color, double s) {
    const QColor paper = QColor::fromRgba(0xFF17372B);
    // Moves each channel 55 percent of the way from the paper colour to the given one, dropping
    // the fraction: red 23 towards 255 gives 150.6, stored as 150.
    QColor fill(int(paper.red() + (color.red() - paper.red()) * 0.55),
                int(paper.green() + (color.green() - paper.green()) * 0.55),
                int(paper.blue() + (color.blue() - paper.blue()) * 0.55));
    fill.setAlphaF(color.alphaF());
    // The note is centred on the origin: size 100 spans -50 to 50 across and -23 to 23 down.
    const QRectF note(-s / 2.0, -0.23 * s, s, 0.46 * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(note, 0.035 * s, 0.035 * s);
    // The minimum of 0.7 takes over below a size of about 39, so small notes keep a visible
    // outline.
    painter.setPen(QPen(color, std::max(0.7, 0.018 * s)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(note.adjusted(0.065 * s, 0.065 * s, -0.065 * s, -0.065 * s));
    painter.drawEllipse(QPointF(0, 0), 0.11 * s, 0.14 * s);
    // Draws a small plus sign on each side of the oval, mirrored by the sign of d.
    for (const double d : {-1.0, 1.0}) {
        painter.drawLine(QPointF(0.28 * s * d, -0.065 * s), QPointF(0.28 * s * d, 0.065 * s));
        painter.drawLine(QPointF(0.23 * s * d, 0), QPointF(0.33 * s * d, 0));
    }
}

} // namespace velmora
