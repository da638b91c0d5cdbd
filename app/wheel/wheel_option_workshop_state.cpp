/*
 * Holds the dialog's typed text and turns a tap or a submission into one reported choice. Tiles
 * and the mix card go straight to finish(), while typed text first sets the submitted flag and
 * reaches finish() on a later turn of the event loop. finish() keeps the first choice it gets, so
 * the two paths can overlap without a second report. choiceFrom() is the way back: it rebuilds a
 * choice from a reported kind and text.
 */
#include "app/wheel/wheel_option_workshop_state.h"

#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace velmora {

const QList<WheelOptionWorkshopState::Tile>& WheelOptionWorkshopState::tileTable() {
    static const QList<Tile> tiles{
        {WheelWorkshopKind::Surprise, QStringLiteral("casino"), QStringLiteral("ANYTHING"),
         QStringLiteral("Surprise me"), QColor::fromRgba(0xFFFFD34E)},
        {WheelWorkshopKind::Food, QStringLiteral("restaurant"), QStringLiteral("EAT"),
         QStringLiteral("Random food"), QColor::fromRgba(0xFFFF866E)},
        {WheelWorkshopKind::Place, QStringLiteral("place"), QStringLiteral("GO"),
         QStringLiteral("Random place"), QColor::fromRgba(0xFF61E7D3)},
        {WheelWorkshopKind::Activity, QStringLiteral("local_activity"), QStringLiteral("DO"),
         QStringLiteral("Thing to do"), QColor::fromRgba(0xFF9E8BFF)},
    };
    return tiles;
}

WheelOptionWorkshopState::WheelOptionWorkshopState(QObject* parent) : QObject(parent) {}

void WheelOptionWorkshopState::setRemainingSlots(int slots) {
    // The dialog opens only below the cap, so there is always a slot.
    const int clamped = std::clamp(slots, 1, kWheelMaxOptions);
    if (clamped == _remainingSlots) {
        return;
    }
    _remainingSlots = clamped;
    Q_EMIT remainingSlotsChanged();
}

void WheelOptionWorkshopState::setText(const QString& text) {
    // The cut falls at 80 code units, or at 79 when the 80th is the first half of a surrogate
    // pair, so an emoji across the limit is dropped whole.
    QString capped = text;
    if (capped.size() > kMaxTextLength) {
        const bool splitsPair = capped.at(kMaxTextLength - 1).isHighSurrogate();
        capped.truncate(splitsPair ? kMaxTextLength - 1 : kMaxTextLength);
    }
    if (capped == _text) {
        return;
    }
    // canSubmit() depends on _text, so it is read before the change and again after it: going from
    // blank to "a" signals a flip, going from "a" to "ab" does not.
    const bool couldSubmit = canSubmit();
    _text = capped;
    Q_EMIT textChanged();
    if (couldSubmit != canSubmit()) {
        Q_EMIT canSubmitChanged();
    }
}

bool WheelOptionWorkshopState::canSubmit() const {
    return !_submitted && !_text.trimmed().isEmpty();
}

QString WheelOptionWorkshopState::slotNote() const {
    return slotNote(_remainingSlots);
}

QString WheelOptionWorkshopState::slotNote(int remainingSlots) {
    return remainingSlots == 1 ? QStringLiteral("1 wheel slot available")
                               : QStringLiteral("%1 wheel slots available").arg(remainingSlots);
}

QVariantList WheelOptionWorkshopState::tiles() const {
    QVariantList list;
    for (const Tile& tile : tileTable()) {
        list.append(QVariantMap{
            {QStringLiteral("kind"), static_cast<int>(tile.kind)},
            {QStringLiteral("icon"), tile.icon},
            {QStringLiteral("eyebrow"), tile.eyebrow},
            {QStringLiteral("title"), tile.title},
            {QStringLiteral("color"), tile.color},
            {QStringLiteral("accessibleName"), tile.title + QStringLiteral(", add one option")},
        });
    }
    return list;
}

// A width of 435 gives (435 - 10) / 2 = 212.5, floored to 212, so two tiles and the gap take 434.
// A negative width gives 0.
qreal WheelOptionWorkshopState::tileWidth(qreal contentWidth) {
    if (contentWidth < kTwoColumnMinWidth) {
        return std::max<qreal>(contentWidth, 0);
    }
    // Floored so two tiles and the gap never overflow the row by a rounding error.
    return std::floor((contentWidth - kTileSpacing) / 2);
}

void WheelOptionWorkshopState::chooseTile(int index) {
    if (index < 0 || index >= tileTable().size()) {
        return;
    }
    finish({tileTable().at(index).kind, {}});
}

void WheelOptionWorkshopState::chooseMix() {
    finish({WheelWorkshopKind::Mix, {}});
}

void WheelOptionWorkshopState::submitManual(const QVariant& text) {
    if (_submitted) {
        return;
    }
    // A valid variant that holds only blanks does not fall back to _text; it ends the call below.
    const QString trimmed = (text.isValid() && !text.isNull() ? text.toString() : _text).trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    // Read before the flag is set, because canSubmit() turns false with it. If the stored text was
    // blank, the answer was false already and no signal is due.
    const bool couldSubmit = canSubmit();
    _submitted = true;
    Q_EMIT submittedChanged();
    if (couldSubmit) {
        Q_EMIT canSubmitChanged();
    }
    // The view drops the keyboard focus on `submitted` before the dialog goes.
    QTimer::singleShot(0, this, [this, trimmed] { finish({WheelWorkshopKind::Manual, trimmed}); });
}

std::optional<WheelWorkshopChoice> WheelOptionWorkshopState::choiceFrom(int kind,
                                                                        const QString& text) {
    // The test relies on Manual being the lowest and Mix the highest value of the enum; a kind
    // outside them is rejected.
    if (kind < static_cast<int>(WheelWorkshopKind::Manual) ||
        kind > static_cast<int>(WheelWorkshopKind::Mix)) {
        return std::nullopt;
    }
    const auto typed = static_cast<WheelWorkshopKind>(kind);
    if (typed == WheelWorkshopKind::Manual) {
        return WheelWorkshopChoice{typed, text.trimmed()};
    }
    return WheelWorkshopChoice{typed, {}};
}

void WheelOptionWorkshopState::finish(WheelWorkshopChoice choice) {
    // One result per dialog: a tap racing a typed submission loses.
    if (_choice) {
        return;
    }
    // Stored before the signal, so a handler can already read choice(), and a call back into
    // finish() from that handler is ignored.
    _choice = choice;
    Q_EMIT finished(static_cast<int>(choice.kind), choice.text);
}

} // namespace velmora
