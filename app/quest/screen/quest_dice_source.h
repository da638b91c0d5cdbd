#pragma once

#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_spec.h"

#include <QCoroTask>

namespace velmora {

// Where the quest screen's dice land: the 3D dice table, or a script in tests.
class QuestDiceSource {
public:
    virtual ~QuestDiceSource() = default;
    // A failed roll (table not mounted, still loading, disposed) fails the task.
    virtual QCoro::Task<DiceRollOutcome> roll(DiceSpec spec) = 0;
    virtual void show(const DiceSpec& spec) = 0;
};

} // namespace velmora
