#pragma once

#include <QString>

namespace velmora {

// What the server reports after claiming the guest's progress.
struct GuestClaimResult {
    bool claimed = true;
    bool duplicate = false;
    QString mergeResultHash; // 64 lowercase hexadecimal digits
};

} // namespace velmora
