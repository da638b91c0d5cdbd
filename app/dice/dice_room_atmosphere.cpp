/*
 * Draws falling glyphs across the item in one room only, driven by a looping clock. A new room id
 * and a changed motion preference both lead to syncMotion, which starts or stops the clock and
 * asks for a repaint. Each tick of the clock asks for another, and paint turns the clock's current
 * value into glyph positions.
 */
#include "app/dice/dice_room_atmosphere.h"

#include "app/dice/dice_overlay_geometry.h"

#include <QFontDatabase>
#include <QPainter>
#include <QVariantAnimation>

namespace velmora {

namespace {
constexpr int kLoopMs = 24000;
const QString kCyberRoom = QStringLiteral("cyber_rolls");
} // namespace

DiceRoomAtmosphere::DiceRoomAtmosphere(QQuickItem* parent) : MotionPaintedItem(parent) {
}

void DiceRoomAtmosphere::setRoomId(const QString& id) {
    if (id == _roomId) {
        return;
    }
    _roomId = id;
    syncMotion();
    Q_EMIT roomIdChanged();
}

bool DiceRoomAtmosphere::running() const { return _clock && _clock->state() == QAbstractAnimation::Running; }

void DiceRoomAtmosphere::motionPreferenceChanged() { syncMotion(); }

void DiceRoomAtmosphere::syncMotion() {
    const bool wanted = _roomId == kCyberRoom && !reducedMotion();
    // Created the first time it is wanted, with this item as parent, then reused, so the two
    // connections are made once.
    if (wanted && !_clock) {
        _clock = new QVariantAnimation(this);
        _clock->setStartValue(0.0);
        _clock->setEndValue(1.0);
        _clock->setDuration(kLoopMs);
        _clock->setLoopCount(-1);
        connect(_clock, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(_clock, &QAbstractAnimation::stateChanged, this, &DiceRoomAtmosphere::runningChanged);
    }
    if (wanted && _clock->state() != QAbstractAnimation::Running) {
        _clock->start();
    } else if (!wanted && _clock) {
        _clock->stop();
    }
    // A stopped clock sends no more ticks, so without this the last glyphs would stay on screen.
    update();
}

void DiceRoomAtmosphere::paint(QPainter* painter) {
    if (_roomId != kCyberRoom || reducedMotion() || !_clock) {
        return;
    }
    // The value is the elapsed share of the loop: 6 s into 24 s gives 0.25.
    const auto glyphs = DiceOverlayGeometry::rain(QSizeF(width(), height()), _clock->currentValue().toDouble());
    if (glyphs.empty()) {
        return;
    }
    painter->setClipRect(QRectF(0, 0, width(), height()));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    for (const auto& glyph : glyphs) {
        painter->setPen(QColor::fromRgba(glyph.argb));
        // drawText places the baseline, so adding the ascent makes glyph.position the top of the
        // text.
        painter->drawText(glyph.position + QPointF(0, metrics.ascent()), glyph.text);
    }
}

} // namespace velmora
