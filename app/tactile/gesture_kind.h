#pragma once

namespace velmora {

// How a stroke was made. Only tapStrength carries `tap`; resolving a trace
// always yields `flick`.
enum class GestureKind { tap, flick, drag };

} // namespace velmora
