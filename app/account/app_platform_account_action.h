#pragma once

#include <exception>

namespace velmora {

// What the account facade reports to the views for a sign-in.
enum class AppPlatformAccountActionResult { signedIn, cancelled, unavailable, failed };

// What it reports for a sign-out and for both deletions.
enum class AppPlatformAccountChangeResult {
    completed,
    otherAccount,
    notConfirmed,
    offline,
    signInRequired,
    unavailable,
    failed
};

// The facade's mappings of a failed sign-in or account change; views never
// see the exception itself.
AppPlatformAccountActionResult signInResultFor(std::exception_ptr failure);
AppPlatformAccountChangeResult changeResultFor(std::exception_ptr failure);

} // namespace velmora
