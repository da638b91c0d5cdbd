/*
 * Holds the fixed table of quest approaches and the lookups into it, including the bonus an
 * approach gives for a die kind.
 */
#include "app/quest/quest_approach.h"

namespace velmora {

int QuestApproach::bonusFor(DieKind kind) const {
    return pickForDieKind(kind, d6Bonus, d8Bonus, d12Bonus, d20Bonus);
}

const QList<QuestApproach>& questApproaches() {
    // After the die come the bonuses for d6, d8, d12 and d20. A new kind needs its row at the
    // position of its enum value: wonder has value 2, so it is the third row.
    static const QList<QuestApproach> approaches{
        {QuestApproachKind::scout, QStringLiteral("scout"), QStringLiteral("Scout"),
         QStringLiteral("🧭"), DieKind::d6, 2, 0, 0, 0, QStringLiteral("Find weak spots.")},
        {QuestApproachKind::clash, QStringLiteral("clash"), QStringLiteral("Clash"),
         QStringLiteral("⚔️"), DieKind::d8, 0, 2, 0, 0, QStringLiteral("Hit hard.")},
        {QuestApproachKind::wonder, QStringLiteral("wonder"), QStringLiteral("Wonder"),
         QStringLiteral("✨"), DieKind::d12, 0, 0, 2, 0, QStringLiteral("Spark weird magic.")},
        {QuestApproachKind::dare, QStringLiteral("dare"), QStringLiteral("Dare"),
         QStringLiteral("🔥"), DieKind::d20, 0, 1, 0, 2, QStringLiteral("Big swings.")},
    };
    return approaches;
}

const QuestApproach& questApproach(QuestApproachKind kind) {
    // The table lists the kinds in declaration order.
    return questApproaches()[static_cast<qsizetype>(kind)];
}

const QuestApproach& initialQuestApproach() {
    return questApproach(QuestApproachKind::scout);
}

} // namespace velmora
