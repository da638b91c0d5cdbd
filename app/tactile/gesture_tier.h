#pragma once

namespace velmora {

// Strength classes of a stroke, weakest first.
enum class GestureTier { tap, soft, medium, hard };

} // namespace velmora
