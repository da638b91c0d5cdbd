#pragma once

#include "app/dice/die_kind.h"

#include <QList>
#include <QString>

namespace velmora {

// The four ways to take a turn; each is tied to one die kind.
enum class QuestApproachKind { scout, clash, wonder, dare };

// One row of the approach table.
struct QuestApproach {
    QuestApproachKind kind = QuestApproachKind::scout;
    QString id;
    QString label;
    QString emoji;
    DieKind die = DieKind::d6;
    int d6Bonus = 0;
    int d8Bonus = 0;
    int d12Bonus = 0;
    int d20Bonus = 0;
    QString blurb;

    // "d6", "d8", "d12" or "d20".
    QString dieName() const { return kindName(die); }
    int bonusFor(DieKind kind) const;

    friend bool operator==(const QuestApproach&, const QuestApproach&) = default;
};

// Scout, Clash, Wonder, Dare in display order.
const QList<QuestApproach>& questApproaches();
const QuestApproach& questApproach(QuestApproachKind kind);
// Scout: the approach a new quest screen starts with.
const QuestApproach& initialQuestApproach();

} // namespace velmora
