#pragma once

namespace velmora {

// Which view of the tournament is up: entering choices, fighting matches, or
// the champion.
enum class BracketPhase { setup, battle, complete };

} // namespace velmora
