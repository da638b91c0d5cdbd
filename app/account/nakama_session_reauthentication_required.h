#pragma once

#include <stdexcept>

namespace velmora {

// The stored account session can no longer be refreshed; the player has to sign in again.
class NakamaSessionReauthenticationRequired : public std::runtime_error {
public:
    NakamaSessionReauthenticationRequired()
        : std::runtime_error("Account sign-in must be renewed.") {}
};

} // namespace velmora
