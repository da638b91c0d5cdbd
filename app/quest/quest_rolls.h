#pragma once

#include "app/dice/die_kind.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace velmora {

// The rolls of one turn: one per die kind and the enemy's threat roll. Only
// the approach's own die and the threat decide the turn; the others feed the
// dice readout. A roll not made yet is empty.
struct QuestRolls {
    std::optional<int> d6;
    std::optional<int> d8;
    std::optional<int> d12;
    std::optional<int> d20;
    std::optional<int> threat;

    std::optional<int> forDie(DieKind kind) const;
    void setDie(DieKind kind, int value);
    bool isEmpty() const { return !d6 && !d8 && !d12 && !d20 && !threat; }

    // The rolls that are set, keyed "d6", "d8", "d12", "d20", "threat", in that order.
    QList<std::pair<QString, int>> entries() const;

    friend bool operator==(const QuestRolls&, const QuestRolls&) = default;
};

} // namespace velmora
