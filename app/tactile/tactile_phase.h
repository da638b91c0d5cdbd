#pragma once

namespace velmora {

// The phases a 3D stage reports for one throw.
enum class TactilePhase { launched, settling, settled };

} // namespace velmora
