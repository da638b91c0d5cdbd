#pragma once

#include <QString>

namespace velmora {

// The one-use token that lets a signed-in account claim this device's guest.
struct PreparedGuestClaim {
    QString claimToken;
};

} // namespace velmora
