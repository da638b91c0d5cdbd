#pragma once

#include <stdexcept>

namespace velmora {

// A loopback sign-in attempt ended without a result: the user refused in the
// browser, a newer attempt replaced it, or the platform cancelled it.
class DesktopOidcSignInCancelled : public std::runtime_error {
public:
    DesktopOidcSignInCancelled() : std::runtime_error("Desktop sign-in was cancelled") {}
};

} // namespace velmora
