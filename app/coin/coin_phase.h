#pragma once

namespace velmora {

// The coin stage's phases, in the order a flip passes them.
enum class CoinPhase { idle, windup, airborne, stabilizing, revealed };

} // namespace velmora
