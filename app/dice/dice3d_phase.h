#pragma once

#include <QString>

namespace velmora {

// Where one throw of the 3D dice table stands. The phase never returns to
// idle; the next throw starts from revealed.
enum class Dice3dPhase { idle, presim, rolling, settling, revealed };

inline bool isBusy(Dice3dPhase phase) {
    return phase == Dice3dPhase::presim || phase == Dice3dPhase::rolling ||
           phase == Dice3dPhase::settling;
}

QString toString(Dice3dPhase phase);

} // namespace velmora
