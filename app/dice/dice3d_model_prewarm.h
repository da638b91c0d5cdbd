#pragma once

#include "app/dice/dice_spec.h"

#include <functional>

namespace velmora {

// Loads the die models the set on the table lacks, in the background of a
// ready view: 650 ms after its models are complete, one kind every 70 ms in
// the order d6, d8, d12, d20, so that a later set change only clones. Each
// step first asks whether its view is still the current one.
class Dice3dModelPrewarm {
public:
    static constexpr int delayMs = 650;
    static constexpr int stepMs = 70;
    using Schedule = std::function<void(int delayMs, std::function<void()> step)>;
    using Load = std::function<void(DieKind)>;

    Dice3dModelPrewarm(Schedule schedule, Load load);

    // Cancels an earlier run and starts over for `spec`.
    void start(const DiceSpec& spec, std::function<bool()> stillCurrent);
    void cancel() { ++_token; }

private:
    void step(int token, int index);

    Schedule _schedule;
    Load _load;
    DiceSpec _spec = DiceSpec::d6();
    std::function<bool()> _stillCurrent;
    int _token = 0;
};

} // namespace velmora
