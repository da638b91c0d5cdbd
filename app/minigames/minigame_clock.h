#pragma once

#include <chrono>
#include <cstdint>

namespace velmora {

// The mini games measure their durations on the monotonic clock; callers pass
// `now` in, so the rules stay free of timers and tests need no sleeping.
using MinigameClock = std::chrono::steady_clock;
using MinigameTime = MinigameClock::time_point;

// Whole milliseconds from `from` to `to`.
inline std::int64_t wholeMillisecondsBetween(MinigameTime from, MinigameTime to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace velmora
