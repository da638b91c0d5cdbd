#pragma once

#include "app/dice/cee_lo_roll_kind.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// One cee-lo throw of three d6, classified on its own: there is no opponent,
// so no operation compares two hands.
class CeeLoRoll {
public:
    // Classifies the faces of one roll, in any order. Anything but three faces
    // from 1 to 6 is an ArgumentError ("rolledFaces", "Cee-lo requires exactly
    // three legal d6 faces"). The caller's list is left as it is.
    static CeeLoRoll evaluate(const QList<int>& rolledFaces);

    CeeLoRollKind kind() const { return _kind; }
    // The three faces, ascending.
    const QList<int>& faces() const { return _faces; }
    // The unmatched die; only for `point`.
    const std::optional<int>& point() const { return _point; }
    // The repeated face; only for `triple`.
    const std::optional<int>& tripleValue() const { return _tripleValue; }

    // Every hand but `reroll` ends the game.
    bool endsGame() const { return _kind != CeeLoRollKind::reroll; }

    // One sentence explaining the hand.
    QString description() const;
    // The big result text: "POINT 5", "TRIPLE 3", "4 · 5 · 6", ...
    QString heroText() const;
    // Hero text with the sorted faces: "POINT 5 (2 · 2 · 5)".
    QString shareText() const;
    // The fixed headline per kind that the roll screen shows.
    QString bannerText() const;

    friend bool operator==(const CeeLoRoll&, const CeeLoRoll&) = default;

private:
    CeeLoRoll(CeeLoRollKind kind, QList<int> faces, std::optional<int> point,
              std::optional<int> tripleValue);

    CeeLoRollKind _kind;
    QList<int> _faces;
    std::optional<int> _point;
    std::optional<int> _tripleValue;
};

// The roll screen's headline for a kind: "4-5-6 · INSTANT WIN" and so on.
QString ceeLoBannerText(CeeLoRollKind kind);

} // namespace velmora
