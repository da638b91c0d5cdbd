#pragma once

#include <stdexcept>

namespace velmora {

// A newer save, end or revocation overtook this piece of work.
class NakamaSessionSuperseded : public std::runtime_error {
public:
    NakamaSessionSuperseded()
        : std::runtime_error("The Nakama session changed while this was pending.") {}
};

} // namespace velmora
