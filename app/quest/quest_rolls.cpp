/*
 * Reads, writes and lists the optional rolls of a turn, addressed by die kind.
 */
#include "app/quest/quest_rolls.h"

namespace velmora {

std::optional<int> QuestRolls::forDie(DieKind kind) const {
    return pickForDieKind(kind, d6, d8, d12, d20);
}

void QuestRolls::setDie(DieKind kind, int value) {
    switch (kind) {
    case DieKind::d6:
        d6 = value;
        break;
    case DieKind::d8:
        d8 = value;
        break;
    case DieKind::d12:
        d12 = value;
        break;
    case DieKind::d20:
        d20 = value;
        break;
    }
}

QList<std::pair<QString, int>> QuestRolls::entries() const {
    QList<std::pair<QString, int>> result;
    for (DieKind kind : allDieKinds) {
        // Tests whether a roll is present, not its value. With just d8 = 5 and threat = 3 set, the
        // result is ("d8", 5), ("threat", 3).
        if (const auto value = forDie(kind)) {
            result.append({kindName(kind), *value});
        }
    }
    if (threat) {
        result.append({QStringLiteral("threat"), *threat});
    }
    return result;
}

} // namespace velmora
