#pragma once

#include "app/account/app_platform_account_action.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace velmora {

// Everything the account screen asks of the account layer: its state flags
// and the operations behind its buttons. The live controller answers from
// the account runtime; tests put their own in place.
class AccountScreenController {
public:
    virtual ~AccountScreenController() = default;

    static AccountScreenController& instance();
    // Replaces the process's controller (nullptr: the live one again). Tests only.
    static void setInstance(AccountScreenController* controller);

    virtual bool hasStoredAccount() const = 0;
    virtual bool hasLiveAccount() const = 0;
    // Sign-in can be offered: a sign-in service and a deletion page exist.
    virtual bool isSignInAvailable() const = 0;
    virtual bool hasDeletionPage() const = 0;

    // None of these fail: failures arrive as results, false or none.
    virtual QCoro::Task<AppPlatformAccountActionResult> signIn(bool restart) = 0;
    virtual QCoro::Task<bool> reconnect() = 0;
    virtual QCoro::Task<AppPlatformAccountChangeResult> signOut() = 0;
    virtual QCoro::Task<std::optional<QString>> readDisplayName() = 0;
};

} // namespace velmora
