/*
 * Visits the die kinds in timed steps, each scheduling the next, and loads those the set does not
 * contain.
 */
#include "app/dice/dice3d_model_prewarm.h"

namespace velmora {

Dice3dModelPrewarm::Dice3dModelPrewarm(Schedule schedule, Load load)
    : _schedule(std::move(schedule)), _load(std::move(load)) {}

void Dice3dModelPrewarm::start(const DiceSpec& spec, std::function<bool()> stillCurrent) {
    const int token = ++_token;
    _spec = spec;
    _stillCurrent = std::move(stillCurrent);
    _schedule(delayMs, [this, token] { step(token, 0); });
}

void Dice3dModelPrewarm::step(int token, int index) {
    // A step left over from before a newer start or a cancel carries an old token; returning here
    // ends its chain, as nothing more is scheduled.
    if (token != _token || index >= int(allDieKinds.size()) ||
        (_stillCurrent && !_stillCurrent())) {
        return;
    }
    const DieKind kind = allDieKinds[std::size_t(index)];
    if (!_spec.dice().contains(kind)) {
        _load(kind);
    }
    if (index + 1 < int(allDieKinds.size())) {
        _schedule(stepMs, [this, token, index] { step(token, index + 1); });
    }
}

} // namespace velmora
