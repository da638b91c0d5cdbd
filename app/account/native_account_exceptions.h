#pragma once

#include <stdexcept>

namespace velmora {

// The account exceptions with one fixed text each, which the facade maps to
// results (the configuration and protocol exceptions carry their own message
// and live beside them).

// A newer sign-in or an account change replaced this sign-in.
class NativeAccountSignInSupersededException : public std::runtime_error {
public:
    NativeAccountSignInSupersededException() : std::runtime_error("A newer account sign-in replaced this one.") {}
};

// The user cancelled in the browser.
class NativeAccountSignInCancelledException : public std::runtime_error {
public:
    NativeAccountSignInCancelledException() : std::runtime_error("Account sign-in was cancelled.") {}
};

// The account session of this device has ended; a new sign-in is needed.
class NativeAccountSessionEndedException : public std::runtime_error {
public:
    NativeAccountSessionEndedException() : std::runtime_error("The account session on this device has ended.") {}
};

// The account runtime has no connected account layer.
class NativeAccountOfflineException : public std::runtime_error {
public:
    NativeAccountOfflineException() : std::runtime_error("The account session is not connected.") {}
};

// The game server holds no confirmation of the identity-account deletion.
class NativeAccountDeletionNotConfirmedException : public std::runtime_error {
public:
    NativeAccountDeletionNotConfirmedException()
        : std::runtime_error("No account deletion finished for this request.") {}
};

// The identity account deleted on the page is not the one signed in here.
class NativeAccountDeletionOtherAccountException : public std::runtime_error {
public:
    NativeAccountDeletionOtherAccountException()
        : std::runtime_error("The deleted Quilo account is not the one this device is signed in to.") {}
};

} // namespace velmora
