#pragma once

namespace velmora {

// The duel page shows the set-up, the arena or the winner.
enum class DuelPhase { setup, game, winner };

} // namespace velmora
